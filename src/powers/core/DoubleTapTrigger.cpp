#include "powers/core/DoubleTapTrigger.h"

#include "characters/CharacterController.h"
#include "engine/input/Input.h"
#include "engine/runtime/Time.h"
#include "gameplay/match/player/IPlayer.h"
#include "powers/core/TriggerRules.h"

namespace Corvel {

void DoubleTapTrigger::Initialize(CharacterController& character) {
    _player = character.Player();
}

bool DoubleTapTrigger::IsActivated() {
    // On keys and a pad, where a double press of the steering would turn the player, one key fires.
    if (!Input::IsTextEntryActive() && Input::WasKeyPressed(PowerKey)) {
        _chargeLastTapTime = 0.f;
        return _player && CanPlayerFirePowers(*_player);
    }
    // Keys or a stick that steer hold the press, so a click while steering is a tap of its own.
    if (!Input::WasPressStarted() && !Input::WasPointerPressed()) {
        return false;
    }
    const float now = Time::UnscaledNow();
    if (now - _chargeLastTapTime < DoubleTapSeconds && _player && CanPlayerFirePowers(*_player)) {
        _chargeLastTapTime = 0.f;
        return true;
    }
    _chargeLastTapTime = now;
    return false;
}

} // namespace Corvel
