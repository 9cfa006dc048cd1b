/*
 * Measures what a drawn frame costs once a canvas has stopped changing. The scene is built once
 * and a few frames run untimed, then each iteration draws one more frame between two readings of
 * the allocation counter. The draw count is read once, after the last of them.
 */
#include "engine/platform/window/GlSurface.h"
#include "engine/render/Rendering.h"
#include "engine/runtime/Engine.h"
#include "support/Allocations.h"
#include "ui/kit/Kit.h"

#include <benchmark/benchmark.h>

namespace Corvel {
namespace {

/// A masked grid of 100 tiles of five graphics each, all of them in view.
void BuildTiles(Node& screen) {
    using namespace Kit;
    constexpr int Tiles = 100;
    const auto grid = Grid(ScrollColumn(screen).content, 8, {120.f, 130.f}, 10.f);
    for (int i = 0; i < Tiles; ++i) {
        const auto tile = AsButton(Card(grid));
        Icon(tile, i % 2 == 0 ? "coin" : "flags/fr", 60.f).At(Anchor::Top);
        Title(tile, Literal(std::to_string(i)), Theme::SmallText).At(Anchor::Center);
        Box(tile, Theme::Groove).Dock(Anchor::Bottom, 20.f, 16.f, 10.f);
        Disc(tile, Tones::Danger.face, 24.f).On(Anchor::TopRight);
    }
}

void FrameOfUnchangedCanvas(benchmark::State& state) {
    constexpr float FrameSeconds = 1.f / 60.f;
    constexpr int SettlingFrames = 3;
    GlSurface::EnsureHeadless();
    BuildTiles(Kit::ScreenCanvas(Node::Create("Scene"), "Screen"));
    // These frames run ahead of the state loop, so whatever the first ones allocate or set up
    // stays out of both the time and the counter.
    for (int frame = 0; frame < SettlingFrames; ++frame) {
        Engine::RunFrame(FrameSeconds, Engine::Drawing::Draw);
    }

    size_t allocations = 0;
    for ([[maybe_unused]] auto iteration : state) {
        const size_t before = AllocationCount();
        Engine::RunFrame(FrameSeconds, Engine::Drawing::Draw);
        allocations += AllocationCount() - before;
    }
    // A sum over the 100 fixed iterations, not a mean: one allocation in each frame would show as
    // 100.
    state.counters["canvas_frame_allocations"] = static_cast<double>(allocations);
    state.counters["canvas_draws"] = Rendering::Stats().draws;
    Engine::Shutdown();
}
BENCHMARK(FrameOfUnchangedCanvas)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace
} // namespace Corvel
