#include "engine/runtime/Engine.h"

#include "engine/async/Scheduler.h"
#include "engine/async/Threads.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/input/PointerRouter.h"
#include "engine/input/Input.h"
#include "engine/object/Lifetimes.h"
#include "engine/physics/Physics.h"
#include "engine/render/Rendering.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Timings.h"
#include "engine/scene/ComponentLoop.h"
#include "engine/scene/Scenes.h"
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <chrono>

namespace Corvel::Engine {
namespace {

std::vector<void (*)()> resets;

void RunFixedStep() {
    Input::BeginFixedStep();
    Physics::BeginFixedStep();
    ComponentLoop::Run(Phase::FixedStep);
    TweenRunner::Update(TweenPhase::FixedStep);
    Physics::EndFixedStep(Time::Delta());
    Scheduler::Run(Phase::FixedStep);
    Input::EndFixedStep();
}

void RunUpdate() {
    PointerRouter::Update();
    Scheduler::Run(Phase::Update);
    ComponentLoop::Run(Phase::Update);
    TweenRunner::Update(TweenPhase::Update);
}

void RunLateUpdate() {
    ComponentLoop::Run(Phase::LateUpdate);
    TweenRunner::Update(TweenPhase::LateUpdate);
    Scheduler::Run(Phase::LateUpdate);
}

void Present(Drawing drawing) {
    Log::Guard(CanvasSystem::Update);
    Rendering::UpdateVisibility();
    if (drawing == Drawing::Draw) {
        Rendering::DrawCameras();
    }
}

void RunEndOfFrame() {
    {
        // Drawn as it stands: what the components judge of the screen at the frame's end is read once for all.
        const PointerRouter::SettledScene settled;
        ComponentLoop::Run(Phase::EndOfFrame);
    }
    Scheduler::Run(Phase::EndOfFrame);
}

void RunResets() {
    while (!resets.empty()) {
        const auto reset = resets.back();
        resets.pop_back();
        Log::Guard(reset);
    }
}

} // namespace

void RunFrame(float realSeconds, Drawing drawing) {
    const TimedScope timed(TimedSection::Frame);
    const Lifetimes::Scope scope;
    Clock::Advance(realSeconds);
    Time::BeginFrame(realSeconds);
    Input::BeginFrame();
    MainThread::RunPosted();
    ComponentLoop::StartEnlisted();

    while (Time::NextFixedStep()) {
        RunFixedStep();
    }
    Input::EndFixedSteps(Time::Delta() > 0.f);
    Physics::Interpolate(Time::FixedStepFraction());
    RunUpdate();
    RunLateUpdate();

    // What was destroyed during the updates is not drawn again.
    Lifetimes::DestroyPending();
    Present(drawing);
    RunEndOfFrame();
    Lifetimes::DestroyPending();
}

void PauseForQuit() {
    // A last write reaches a server across the world in a round trip, or in three over a connection made anew: two
    // seconds leave room for a slow link, where a closed game that lingered longer would seem to hang. A server that is
    // away refuses at once; one that never answers costs the whole bound, and no more.
    constexpr std::chrono::duration<double> LastWords{2.0};
    const auto deadline = std::chrono::steady_clock::now() + LastWords;
    Application::SetPaused(true);
    Application::NotifyLeaving();
    // The answers are taken in as they come, so that what they settle is kept (a save's new version), and what they
    // send in turn is waited for too. An exchange posts its answer before it ends: once none is left, a round that
    // finds nothing posted has taken in every answer, even one that came back while the round before still ran.
    const Lifetimes::Scope scope;
    while (true) {
        const std::chrono::duration<double> left = deadline - std::chrono::steady_clock::now();
        const bool isIdle = PendingIo::WaitForAll(std::max(left.count(), 0.0));
        const bool hasRun = MainThread::RunPosted();
        if (!isIdle || !hasRun || left.count() <= 0.0) {
            return;
        }
    }
}

void AtShutdown(void (*reset)()) {
    if (std::ranges::find(resets, reset) == resets.end()) {
        resets.push_back(reset);
    }
}

void Shutdown() {
    Application::NotifyQuit();
    Lifetimes::DestroyPending();
    Scenes::Reset();
    Detail::TaskState::DropAllCoroutines();
    RunResets();

    Background::Drain();
    MainThread::Reset();
    Detail::TaskState::DropAllCoroutines();
    Scheduler::Reset();
    Lifetimes::DestroyPending();
    Scenes::Reset();
    ComponentLoop::Reset();
    Physics::Reset();
    Rendering::Reset();
    Input::Reset();
    Application::Reset();
    Time::Reset();
}

} // namespace Corvel::Engine
