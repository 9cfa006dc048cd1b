/*
 * Measures a frame of a scene in which every node moves, parents and children alike, with an
 * update and a late update on each. One frame runs before the timing starts, and allocations are
 * summed over the measured frames.
 */
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "support/Allocations.h"

#include <benchmark/benchmark.h>

namespace Corvel {
namespace {

class Wanderer final : public Component {
    void OnUpdate() override { Owner().SetLocalPosition(Owner().LocalPosition() + Axis::Right * Time::Delta()); }
    // A child's world position depends on its parent's, so reading it after the updates asks for a
    // result that both moves have changed.
    void OnLateUpdate() override { benchmark::DoNotOptimize(Owner().Position()); }
};

void FrameOfMovingNodes(benchmark::State& state) {
    constexpr int Groups = 100;
    constexpr int NodesInGroup = 50;
    constexpr float FrameSeconds = 1.f / 60.f;
    for (int group = 0; group < Groups; ++group) {
        Node& parent = Node::Create("Group").Add<Wanderer>().Owner();
        // Counting starts at 1 because the parent is one of the 50: 100 groups of 1 + 49 make
        // 5,000 moving nodes.
        for (int child = 1; child < NodesInGroup; ++child) {
            parent.CreateChild("Member").Add<Wanderer>();
        }
    }
    Engine::RunFrame(FrameSeconds);

    size_t allocations = 0;
    for ([[maybe_unused]] auto iteration : state) {
        const size_t before = AllocationCount();
        Engine::RunFrame(FrameSeconds);
        allocations += AllocationCount() - before;
    }
    state.counters["scene_frame_allocations"] = static_cast<double>(allocations);
    Engine::Shutdown();
}
BENCHMARK(FrameOfMovingNodes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Corvel
