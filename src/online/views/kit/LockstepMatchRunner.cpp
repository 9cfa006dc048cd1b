/*
 * Owns the session of the match and turns frame time into session time. The views reach the frames
 * through it, and get null for them until a session exists.
 */
#include "online/views/kit/LockstepMatchRunner.h"

#include "engine/runtime/Time.h"
#include "online/lockstep/session/DefaultRunner.h"
#include "online/simulation/Frame.h"
#include "online/simulation/MatchGame.h"

#include <cmath>

namespace Corvel::Online {

using namespace Simulation;

void LockstepMatchRunner::Start(Lockstep::SessionArguments arguments, Lockstep::Bytes localPlayer) {
    Shutdown();
    // The component's own dispatcher replaces any in the arguments, so that subscriptions made
    // before the start, or during an earlier session, still get the events.
    arguments.Events = _events;
    _runner = std::make_unique<Lockstep::SessionRunner>(std::move(arguments));
    _isUpdating = true;
    _runner->AddPlayer(std::move(localPlayer));
    Lockstep::DefaultRunner::Set(_runner.get());
}

void LockstepMatchRunner::Shutdown() {
    if (_runner && _runner->State() != Lockstep::SessionState::ShutDown) {
        _runner->Shutdown();
    }
}

const Frame* LockstepMatchRunner::VerifiedFrame() const {
    return _runner ? MatchGame::VerifiedFrame(*_runner) : nullptr;
}

const Frame* LockstepMatchRunner::PredictedFrame() const {
    return _runner ? MatchGame::PredictedFrame(*_runner) : nullptr;
}

const Frame* LockstepMatchRunner::PredictedPreviousFrame() const {
    return _runner ? MatchGame::PredictedPreviousFrame(*_runner) : nullptr;
}

void LockstepMatchRunner::Advance() {
    if (_isUpdating && _runner) {
        Step(_runner->IsOnline() ? Time::UnscaledDelta() : Time::Delta());
    }
}

void LockstepMatchRunner::Step(float deltaSeconds) {
    if (!_runner || deltaSeconds <= 0.f) {
        return;
    }
    constexpr double MicrosecondsPerSecond = 1e6;
    // Rounded to whole microseconds: a frame of 1/60 s gives 16667.
    _runner->Update(static_cast<Lockstep::Microseconds>(std::llround(deltaSeconds * MicrosecondsPerSecond)));
}

void LockstepMatchRunner::OnDestroy() {
    Shutdown();
    // Cleared only when it is still this session, as another runner may have taken the place
    // since. It is a bare pointer, which must not outlive the session.
    if (Lockstep::DefaultRunner::Get() == _runner.get()) {
        Lockstep::DefaultRunner::Set(nullptr);
    }
}

} // namespace Corvel::Online
