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

namespace Corvel::Engine {
namespace {

std::vector<void (*)()> resets;

void RunFixedStep() {
    Physics::BeginFixedStep();
    ComponentLoop::Run(Phase::FixedStep);
    TweenRunner::Update(TweenPhase::FixedStep);
    Physics::EndFixedStep(Time::Delta());
    Scheduler::Run(Phase::FixedStep);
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
    ComponentLoop::Run(Phase::EndOfFrame);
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
    // Long enough for a call to a server nearby, short enough that nobody waits for a closing window.
    constexpr double LastWordsSeconds = 0.5;
    Application::SetPaused(true);
    PendingIo::WaitForAll(LastWordsSeconds);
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
