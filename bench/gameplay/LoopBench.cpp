#include "engine/math/clipping/PolygonClipper.h"
#include "engine/runtime/Engine.h"
#include "features/FeatureManager.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/RandomTrails.h"
#include "gameplay/territory/TerritoryScene.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace Corvel {
namespace {

using namespace RandomTrails;

Path64 ToPath(PointSpan points) {
    Path64 path;
    for (const Vector2 point : points) {
        const Vector2 units = point * IClipperLib::UnitsPerWorldUnit;
        path.push_back({static_cast<std::int64_t>(units.x), static_cast<std::int64_t>(units.y)});
    }
    return path;
}

template <class Work>
double SecondsOf(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// The four operations that a loop needs, on polygons that are ready for the library.
class BareCapture {
public:
    BareCapture(const Outline& zone, const Outline& left, const Outline& right)
        : _zone(ToPath(zone)), _leftLoop(LoopOf(zone, left)), _rightLoop(LoopOf(zone, right)) {
        Outline ribbon = left;
        TrailUtils::CombinePoints(ribbon, right);
        _ribbon = ToPath(ribbon);
    }

    void Run() {
        const Path64 created = Clip(_leftLoop, _rightLoop, ClipType::Union);
        Clip(created, _zone, ClipType::Difference);
        benchmark::DoNotOptimize(Clip(_zone, Clip(created, _ribbon, ClipType::Union), ClipType::Union));
    }

private:
    static Path64 LoopOf(const Outline& zone, const Outline& edge) {
        const int start = ZoneUtils::FindNearestZonePointIndexByDistance(zone, edge.front());
        const int end = ZoneUtils::FindNearestZonePointIndexByDistance(zone, edge.back());
        Outline loop;
        ZoneUtils::GetCreatedAreaClockwise(zone, edge, start, end, loop);
        return ToPath(loop);
    }

    Path64 Clip(const Path64& subject, const Path64& clip, ClipType type) {
        return _clipper.ClipAll(subject, clip, type, FillRule::NonZero).front();
    }

    PolygonClipper _clipper;
    Path64 _zone;
    Path64 _leftLoop;
    Path64 _rightLoop;
    Path64 _ribbon;
};

/// A trail of a hundred points closes on a zone of six hundred.
void CloseALoop(benchmark::State& state) {
    {
        FeatureManager::Build(Scenes::Active().Root());
        const TerritoryScene scene;
        const Outline outline = Shapes::Blob({}, 20.f, 600, 12, 0.1f);
        Zone& zone = scene.AddZone(2, outline);
        Player& player = *Player::Build(Scenes::Active().Root());

        Outline trail;
        for (float degrees = -150.f; trail.size() < 3 || !PolygonContains(outline, trail.back()); degrees += 2.5f) {
            const Vector2 point = Vector2(24.f, 0.f) + FromHeading(degrees) * 14.f;
            if (PolygonContains(outline, point) && trail.size() < 2) {
                trail.clear();
            }
            trail.push_back(point);
        }
        const Outline left = Side(trail, TrailRadius);
        const Outline right = Side(trail, -TrailRadius);
        BareCapture bare(outline, left, right);

        double closing = 0.0;
        double clipping = 0.0;
        for ([[maybe_unused]] auto iteration : state) {
            zone.GenerateZoneMesh(outline, /*checkOverflow=*/false);
            Outline lines[] = {left, right, trail};
            bool grew = false;
            const double seconds =
                SecondsOf([&] { grew = zone.CloseLoop(lines[0], lines[1], lines[2], player, false); });
            if (!grew) {
                state.SkipWithError("The loop captured nothing");
            }
            state.SetIterationTime(seconds);
            closing += seconds;
            clipping += SecondsOf([&] { bare.Run(); });
        }
        state.counters["loop_closing_in_library_calls"] = closing / clipping;
    }
    Engine::Shutdown();
}

BENCHMARK(CloseALoop)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Corvel
