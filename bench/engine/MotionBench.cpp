/*
 * Measures a frame in which tweens, clip animators, spring chains and particles all move at once.
 * One scene builder serves both registered variants, which differ in whether frames are drawn or
 * simulated only. Every part of the scene loops, so the load lasts through the settling frames and
 * the measured ones. Allocations are counted around each measured frame and summed, and the engine
 * is shut down at the end so that the next variant builds its scene anew.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/SpringChain.h"
#include "engine/canvas/Canvas.h"
#include "engine/particles/ParticleImage.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/window/GlSurface.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tween.h"
#include "support/Allocations.h"

#include <benchmark/benchmark.h>

namespace Corvel {
namespace {

constexpr float FrameSeconds = 1.f / 60.f;

/// 500 looping sequences, 100 animators with spring chains, and 5,500 particles.
void BuildBusyScene() {
    Node& stage = Node::Create("Stage");
    stage.CreateChild("Camera").Add<Camera>().Owner().SetPosition({0.f, 0.f, -10.f});
    for (int i = 0; i < 500; ++i) {
        Node& node = stage.CreateChild("Prize");
        // The punch is joined to the move, so both run within the same 0.3 seconds and the
        // callback follows them. Looping forever keeps all 500 sequences alive however many frames
        // are run.
        Tween::Sequence()
            .Append(Tween::LocalMoveY(node, 1.f, 0.3f))
            .Join(Tween::PunchScale(node, Vector3(0.2f), 0.3f))
            .AppendCallback(&node, [] {})
            .Loops(Tween::Forever, LoopMode::Yoyo);
    }

    // Both tracks end on the value they start from, x at 0 and scale at 1, so the loop has no jump
    // at 0.4 seconds. The event sits on that last key.
    const AnimationClip hop{.loop = true,
                            .tracks = {Animate::MoveX("Body", {{0, 0}, {0.2f, 1}, {0.4f, 0}}),
                                       Animate::Scale("Body", {{0, 1}, {0.2f, 1.2f}, {0.4f, 1}})},
                            .events = {{0.4f, "Landed"}}};
    for (int i = 0; i < 100; ++i) {
        Node& character = stage.CreateChild("Character");
        Node& body = character.CreateChild("Body");
        character.Add<Animator>(AnimatorController{.states = {{.clip = hop}}});
        character.Add<SpringChain>(body, SpringSettings{.tip = Axis::Up});
    }

    // The cap sets the particle count: 50 systems on the stage and 5 on the canvas, at 100 each,
    // make 5,500. At 120 a second, emitting 100 takes about 0.83 seconds.
    const ParticleEffect sparks{.loop = true,
                                .maxParticles = 100,
                                .rateOverTime = 120,
                                .speed = {1, 3},
                                .size = 0.05f,
                                .drag = 1,
                                .noise = {.strength = 1},
                                .sizeOverLife = OverLife::Pop(),
                                .colorOverLife = OverLife::FadeOut()};
    Node& canvas = Node::Create("Canvas").Add<Canvas>().Owner();
    for (int i = 0; i < 50; ++i) {
        ParticleSystem::Build(stage, "Sparks", sparks);
    }
    for (int i = 0; i < 5; ++i) {
        ParticleImage::Build(canvas, "Sparks", sparks);
    }
}

void FrameOfMotion(benchmark::State& state, Engine::Drawing drawing) {
    // At 60 frames a second this is 1.5 seconds: five passes of the 0.3 second tweens, three full
    // hops, and longer than the emitters need to emit 100 particles each.
    constexpr int SettlingFrames = 90;
    GlSurface::EnsureHeadless();
    BuildBusyScene();
    for (int frame = 0; frame < SettlingFrames; ++frame) {
        Engine::RunFrame(FrameSeconds, drawing);
    }

    size_t allocations = 0;
    for ([[maybe_unused]] auto iteration : state) {
        const size_t before = AllocationCount();
        Engine::RunFrame(FrameSeconds, drawing);
        allocations += AllocationCount() - before;
    }
    // Each variant reports under a name of its own. The totals cover different numbers of frames,
    // 100 simulated and 50 drawn, so divide by those before comparing them.
    const bool isDrawn = drawing == Engine::Drawing::Draw;
    state.counters[isDrawn ? "motion_drawn_allocations" : "motion_frame_allocations"] =
        static_cast<double>(allocations);
    Engine::Shutdown();
}
BENCHMARK_CAPTURE(FrameOfMotion, simulated, Engine::Drawing::Skip)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK_CAPTURE(FrameOfMotion, drawn, Engine::Drawing::Draw)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
} // namespace Corvel
