#include "engine/platform/window/GlSurface.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/renderers/TrailRenderer.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Node.h"
#include "support/Allocations.h"
#include "support/BareLayers.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace Corvel {
namespace {

constexpr int Players = 10;
constexpr int Prizes = 450;
constexpr int WarmUpFrames = 90;

Ref<Mesh> Blob(float radius, float thickness) {
    std::vector<Vector2> outline;
    for (int degrees = 0; degrees < 360; degrees += 2) {
        outline.push_back(FromHeading(degrees) * radius * (1.f + 0.15f * FromHeading(degrees * 5.f).x));
    }
    MeshBuilder slab;
    slab.Slab(outline, thickness);
    return slab.Build();
}

Ref<Mesh> Character(Color color) {
    MeshBuilder model;
    model.Sphere(0.6f).Paint(color);
    model.Cone(0.45f, 0.f, 0.6f, 0.05f).Move({0.f, 0.6f, 0.f}).Paint(color);
    model.Segments(12).Sphere(0.15f).Move({0.2f, 0.1f, -0.5f}).Mirror();
    return model.Build();
}

/// What a crowded match draws: land, stencilled zones, trails, characters and a carpet of prizes.
std::vector<Handle<Node>> BuildArena(Node& stage) {
    Camera& camera = stage.CreateChild("Camera").Add<Camera>();
    camera.Owner().SetPosition({0.f, -6.f, -22.f});
    camera.Owner().SetRotation(LookRotation({0.f, 6.f, 22.f}));
    MeshRenderer::Build(stage, Blob(12.f, 0.5f), Material::Shared("unlit"))->Owner().SetPosition({0.f, 0.f, 1.f});

    std::vector<Handle<Node>> players;
    for (int index = 0; index < Players; ++index) {
        const Color color = Color::FromHsv(static_cast<float>(index) / Players, 0.7f, 1.f);
        const Ref<Material> paint = Material::Create("unlit");
        paint->SetMainColor(color);
        paint->SetStencil(index + 1, CompareFunction::Always, StencilOperation::Replace);
        Node& zone = MeshRenderer::Build(stage, Blob(2.5f, 0.2f), paint)->Owner();
        zone.SetPosition({index % 2 * 8.f - 4.f, index / 2 * 5.f - 10.f, 0.5f});
        Node& player = MeshRenderer::Build(zone, Character(color))->Owner();
        player.Add<TrailRenderer>().SetColors(color.WithAlpha(0.5f), color.WithAlpha(0.5f));
        players.emplace_back(player);
    }
    MeshBuilder coin;
    coin.Segments(10).Cylinder(0.2f, 0.08f).Rotate({90.f, 0.f, 0.f}).Paint(Colors::Yellow);
    const Ref<Mesh> prize = coin.Build();
    for (int index = 0; index < Prizes; ++index) {
        MeshRenderer::Build(stage, prize)
            ->Owner()
            .SetPosition({index % 15 * 0.8f - 5.6f, index / 15 * 0.7f - 10.f, 0.f});
    }
    return players;
}

void ArenaFrame(benchmark::State& state) {
    GlSurface::EnsureHeadless();
    const auto players = BuildArena(Node::Create("Arena"));
    int frame = 0;
    std::size_t allocations = 0;
    const auto drawFrame = [&] {
        const std::size_t before = AllocationCount();
        for (const Handle<Node>& player : players) {
            player->SetLocalPosition({FromHeading(frame * 3.f) * 3.f, -1.f});
        }
        Engine::RunFrame(1.f / 60.f, Engine::Drawing::Draw);
        allocations += AllocationCount() - before;
        // Reading the picture back waits until it is finished.
        benchmark::DoNotOptimize(Rendering::ReadPixels());
        ++frame;
    };
    while (frame < WarmUpFrames) {
        drawFrame();
    }
    allocations = 0;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = Clock::now();
    for (auto _ : state) {
        drawFrame();
    }
    const double frameMilliseconds = std::chrono::duration<double, std::milli>(Clock::now() - started).count() /
                                     static_cast<double>(state.iterations());
    const int draws = Rendering::Stats().draws;
    state.counters["render_arena_fps"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
    state.counters["render_arena_draws"] = draws;
    state.counters["render_arena_allocations"] = allocations;
    Engine::Shutdown();
    // What the machine gives at the moment: as many bare full-screen layers as the arena had draws.
    const double floor = BareLayersFrameMilliseconds(draws);
    state.counters["render_arena_bare_layers_frame_ms"] = floor;
    state.counters["render_arena_frame_over_bare_layers"] = frameMilliseconds / floor;
    Engine::Shutdown();
}
BENCHMARK(ArenaFrame)->UseRealTime()->MeasureProcessCPUTime()->Iterations(120)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Corvel
