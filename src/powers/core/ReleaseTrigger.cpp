/*
 * Reports a release of the screen as a trigger, provided the player may fire, and skips one check
 * after a resume. Initialize and Dispose pair the subscription to the pause event.
 */
#include "powers/core/ReleaseTrigger.h"

#include "characters/CharacterController.h"
#include "core/signals/EventBus.h"
#include "engine/input/Input.h"
#include "gameplay/match/player/IPlayer.h"
#include "powers/core/TriggerRules.h"

namespace Corvel {

void ReleaseTrigger::Initialize(CharacterController& character) {
    _player = character.Player();
    EventBus::GamePausedResumedAllModes.Subscribe(this, &ReleaseTrigger::OnGamePausedResumed);
}

void ReleaseTrigger::Dispose() {
    EventBus::GamePausedResumedAllModes.Unsubscribe(this, &ReleaseTrigger::OnGamePausedResumed);
}

void ReleaseTrigger::OnGamePausedResumed(bool isPaused) {
    if (!isPaused) {
        _inputHold = true;
    }
}

bool ReleaseTrigger::IsActivated() {
    // Reading the hold also clears it, so a resume costs exactly one call, whether or not a press
    // ended in it.
    if (std::exchange(_inputHold, false)) {
        return false;
    }
    return Input::WasPressEnded() && _player && CanPlayerFirePowers(*_player);
}

} // namespace Corvel
