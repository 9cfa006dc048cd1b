/*
 * Supplies the lockstep session with the local player's steering. When the session polls, the
 * stick is read, normalised, turned to match the rolled team view and packed into the simulation's
 * input format. Spawn and death events of a local player open and close the input, and a released
 * stick repeats the last direction. Apart from that, a key release sends the command that resumes
 * a paused match.
 */
#include "online/views/input/LockstepInputPolling.h"

#include "engine/canvas/controls/Joystick.h"
#include "engine/input/Input.h"
#include "online/lockstep/session/SessionCallbacks.h"
#include "online/simulation/Frame.h"
#include "online/simulation/model/Commands.h"
#include "online/simulation/model/Events.h"
#include "online/views/common/TeamViewOrientation.h"
#include "online/views/common/ViewHelpers.h"
#include "online/views/kit/LockstepMatchRunner.h"

#include <cmath>

namespace Corvel::Online {

using namespace Simulation;

namespace {

constexpr float DegreesToRadians = 0.017453292f;
// Shorter vectors count as zero, which avoids dividing by a length close to nothing.
constexpr float NormalisableLength = 1e-05f;

} // namespace

// The handlers capture this object, so the returned subscriptions must not outlive it.
MatchEventListener::Subscriptions LockstepInputPolling::Listen(LockstepMatchRunner& runner) {
    Lockstep::EventDispatcher& events = runner.Events();
    Subscriptions subscriptions;
    subscriptions.push_back(events.Subscribe<Lockstep::CallbackPollInput>(
        [this](const Lockstep::CallbackPollInput& poll) { poll.SetInput(Encode(ComputeDirection(ReadStick()))); }));
    subscriptions.push_back(events.Subscribe<EventOnPlayerSpawn>([this](const EventOnPlayerSpawn& spawn) {
        if (IsLocalPlayer(spawn.Player)) {
            _canPollInput = true;
        }
    }));
    subscriptions.push_back(events.Subscribe<EventOnPlayerDeath>([this](const EventOnPlayerDeath& death) {
        if (IsLocalPlayer(death.Player)) {
            _canPollInput = false;
        }
    }));
    return subscriptions;
}

// Without a verified frame or a PlayerLink no player counts as local, so the spawn or death being
// handled leaves _canPollInput as it was.
bool LockstepInputPolling::IsLocalPlayer(Entity player) const {
    const Frame* frame = LockstepUtils::TryGetVerifiedFrame();
    const auto* link = frame ? frame->TryGet<PlayerLink>(player) : nullptr;
    return link && frame->Context().IsLocalPlayer(link->PlayerRef);
}

Vector2 LockstepInputPolling::ReadStick() {
    return Joystick::Axes();
}

Vector2 LockstepInputPolling::ComputeDirection(Vector2 stick) {
    if (!_canPollInput) {
        // Forgetting the direction here keeps the next life from setting off in the one held at
        // death.
        _lastInput = Vector2(0.f);
        return _lastInput;
    }
    // How far the stick is pushed does not matter: (0.3, 0.4) has length 0.5 and becomes (0.6,
    // 0.8).
    Vector2 direction = Magnitude(stick) > NormalisableLength ? Normalized(stick) : Vector2(0.f);
    if (SqrMagnitude(direction) < MIN_INPUT_MAGNITUDE) {
        // The stored direction has already been rotated, so it is returned as it is; turning it
        // again would add the roll on every poll.
        return _lastInput;
    }
    EnsureViewRollResolved();
    if (_viewRollDegrees != 0.f) {
        const float roll = _viewRollDegrees * DegreesToRadians;
        // Counter-clockwise rotation: with a roll of 90 degrees, up (0, 1) becomes (-1, 0).
        direction = {direction.x * std::cos(roll) - direction.y * std::sin(roll),
                     direction.x * std::sin(roll) + direction.y * std::cos(roll)};
    }
    _lastInput = direction;
    return direction;
}

std::uint16_t LockstepInputPolling::Encode(Vector2 direction) {
    Simulation::Input input;
    input.SetDirection({Fixed::FromFloat(direction.x), Fixed::FromFloat(direction.y)});
    return input.EncodedDirection;
}

// Tries on each call until the screen's up direction can be resolved, then keeps that roll for
// good. Until then the roll is whatever _viewRollDegrees started with.
void LockstepInputPolling::EnsureViewRollResolved() {
    if (_viewRollResolved) {
        return;
    }
    const auto up = TeamViewOrientation::TryResolveScreenUp(LockstepUtils::TryGetVerifiedFrame());
    if (!up) {
        return;
    }
    _viewRollResolved = true;
    _viewRollDegrees = TeamViewOrientation::HasRoll(*up) ? TeamViewOrientation::GetRollDegrees(*up) : 0.f;
}

void LockstepInputPolling::OnUpdate() {
    MatchEventListener::OnUpdate();
    // A desktop has one pointer, so of the two gestures only the key is within reach.
    if (!Corvel::Input::WasKeyReleased(Key::R)) {
        return;
    }
    const auto runner = ServiceController::TryGet<LockstepMatchRunner>();
    if (!runner || !runner->Runner()) {
        return;
    }
    const Frame* frame = runner->VerifiedFrame();
    // The command goes out only while the verified frame holds a MatchPaused, so the key does
    // nothing during normal play.
    if (frame && frame->ExistsAny<MatchPaused>()) {
        runner->Runner()->SendCommand(EncodeCommand(ResumeMatchCommand{}));
    }
}

} // namespace Corvel::Online
