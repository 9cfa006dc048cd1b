#include "engine/math/Triangulator.h"
#include "gameplay/territory/geometry/MathUtils.h"
#include "gameplay/territory/geometry/TrailUtils.h"
#include "gameplay/territory/geometry/VandorClipper.h"
#include "gameplay/territory/geometry/ZoneShapePointUtils.h"
#include "gameplay/territory/geometry/ZoneUtils.h"
#include "support/EngineTest.h"
#include "support/Shapes.h"

namespace Corvel {
namespace {

using MathUtils::GetPolygonSurface;
using Shapes::Outline;

constexpr float StepLength = 0.7f;
constexpr float TrailRadius = 0.5f;
/// How far one simplification may move an outline.
constexpr float Tolerance = 0.025f;

enum class LoopKind { Wide, SelfTouching, Sliver, BorderHugging, Count };

float Perimeter(const Outline& outline) {
    float length = 0.f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        length += Distance(outline[i], outline[(i + 1) % outline.size()]);
    }
    return length;
}

float AreaOf(const Outline& subject, const Outline& clip, ClipType type) {
    NestedBuffer pieces;
    VandorClipper::ClipAllNonAlloc(subject, clip, type, pieces, /*simplify=*/false);
    return ZoneUtils::GetNetSignedArea(pieces.Paths);
}

/// Zones as bare outlines, grown and cut by the geometry that real zones use.
class RandomLoopsTest : public EngineTest, public testing::WithParamInterface<int> {
protected:
    float Turn(LoopKind kind, int step) {
        switch (kind) {
        case LoopKind::SelfTouching:
            return step % 25 > 8 ? 24.f : 0.f;
        case LoopKind::Sliver:
            return step == 12 ? 179.f : 0.f;
        case LoopKind::BorderHugging:
            return 0.5f;
        default:
            return _random.Range(-8.f, 16.f);
        }
    }

    /// From the last point in the zone to the first one back in it; empty for a walk that never returns.
    Outline Walk(const Outline& zone, LoopKind kind) {
        const Vector2 home = zone[_random.Range(0, static_cast<int>(zone.size()))];
        const int stepsAway = kind == LoopKind::BorderHugging ? 90 : _random.Range(14, 45);
        Vector2 heading = _random.OnUnitCircle();
        Outline trail{home - heading * 0.3f};
        if (!PolygonContains(zone, trail[0])) {
            return {};
        }
        for (int step = 0; step < 300; ++step) {
            heading = step < stepsAway ? Rotated(heading, Turn(kind, step)) : Normalized(trail[0] - trail.back());
            Vector2 next = trail.back() + heading * StepLength;
            if (!PolygonContains(_arena, next)) {
                next = NearestOnOutline(_arena, next)->Point;
            }
            if (Distance(next, trail.back()) > 0.05f) {
                trail.push_back(next);
            }
            if (PolygonContains(zone, next)) {
                return trail.size() > 3 ? trail : Outline();
            }
        }
        return {};
    }

    static Outline Side(const Outline& trail, float offset) {
        Outline side;
        for (std::size_t i = 0; i < trail.size(); ++i) {
            const Vector2 along = i == 0 ? trail[1] - trail[0] : trail[i] - trail[i - 1];
            side.push_back(trail[i] + Perpendicular(Normalized(along)) * offset);
        }
        TrailUtils::Extrapolate(side);
        return side;
    }

    static int JoinIndex(const Outline& zone, Vector2 end, Vector2 inner) {
        const int crossed = ZoneUtils::FindNearestZonePointIndexByCrossing(zone, end, inner);
        return crossed >= 0 ? crossed : ZoneUtils::FindNearestZonePointIndexByDistance(zone, end);
    }

    void Capture(Outline& zone, const Outline& trail) {
        Outline left = Side(trail, TrailRadius);
        const int start = JoinIndex(zone, left[1], left[2]);
        const int end = JoinIndex(zone, left[left.size() - 2], left[left.size() - 3]);
        Outline created;
        if (ZoneUtils::ComputeZoneClockwiseSurface(zone, left, start, end) >=
            ZoneUtils::ComputeZoneCounterClockwiseSurface(zone, left, start, end)) {
            ZoneUtils::GetCreatedAreaClockwise(zone, left, start, end, created);
        } else {
            ZoneUtils::GetCreatedAreaCounterClockwise(zone, left, start, end, created);
        }
        Outline ribbon;
        TrailUtils::CombinePoints(left, Side(trail, -TrailRadius));
        TrailUtils::ExtendMergeTrailEndpoints(left, ribbon);
        for (Outline* addition : {&created, &ribbon}) {
            VandorClipper::IntersectionNonAlloc(*addition, _arena, *addition, ReturnType::LargestArea);
            VandorClipper::UnionNonAlloc(zone, *addition, zone);
        }
        ZoneUtils::NormalizeZoneContour(zone);
    }

    static void Cut(Outline& victim, const Outline& by) {
        NestedBuffer pieces;
        VandorClipper::ClipAllNonAlloc(victim, by, ClipType::Difference, pieces);
        if (!ZoneUtils::IsAreaLossBelowMinimum(victim, pieces.Paths)) {
            const int kept = ZoneUtils::SelectSurvivingZonePiece(pieces.Paths, {ZoneUtils::CalculateCenter(victim)});
            victim = kept < 0 ? Outline() : pieces.Paths[kept];
            ZoneUtils::NormalizeZoneContour(victim);
        }
    }

    float TriangulatedArea(const Outline& zone) {
        const auto indices = _triangulator.Triangulate(zone);
        double area = 0.0;
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            area += std::abs(Orientation(zone[indices[i]], zone[indices[i + 1]], zone[indices[i + 2]])) / 2;
        }
        return static_cast<float>(area);
    }

    RandomStream _random{static_cast<std::uint64_t>(GetParam())};
    Outline _arena = Shapes::Coast(_random, 70.f, 260, 0.03f);
    Triangulator _triangulator;
};

TEST_P(RandomLoopsTest, ZonesGrowStayInsideAndKeepApart) {
    std::vector<Outline> zones;
    for (const Vector2 spawn : Shapes::Blob({}, 28.f, 6)) {
        zones.push_back(ZoneShapePointUtils::GetStartCircle(spawn, 5.f));
    }
    for (int loop = 0; loop < 125;) {
        Outline& zone = zones[_random.Range(0, 6)];
        const auto kind = static_cast<LoopKind>(loop % static_cast<int>(LoopKind::Count));
        const Outline trail = zone.empty() ? Outline() : Walk(zone, kind);
        if (trail.empty()) {
            continue;
        }
        SCOPED_TRACE(loop++);
        const Outline before = zone;
        Capture(zone, trail);

        const float slack = Perimeter(zone) * Tolerance;
        ASSERT_LE(AreaOf(before, zone, ClipType::Difference), slack);
        ASSERT_LE(AreaOf(zone, _arena, ClipType::Difference), slack);
        ASSERT_NEAR(TriangulatedArea(zone), ZoneUtils::GetSignedArea(zone), 0.1f);
        for (Outline& other : zones) {
            if (&other != &zone) {
                Cut(other, zone);
                ASSERT_LE(AreaOf(other, zone, ClipType::Intersection), slack);
                ASSERT_NEAR(TriangulatedArea(other), GetPolygonSurface(other), 0.1f);
            }
        }
    }
}

// The larger seeds pinch a zone to a point, which rounding then turns into a crossing.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomLoopsTest,
                         testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 62, 87, 122, 143, 157, 197, 561, 582));

} // namespace
} // namespace Corvel
