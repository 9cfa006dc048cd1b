#include "powers/core/TimePowersCharger.h"

#include "characters/CharacterController.h"
#include "powers/core/ChargeRequirement.h"

namespace Corvel {

void TimePowersCharger::Initialize(CharacterController& character) {
    _character = character;
    _elapsedChargeTime = 0.f;
    _multiplier = 1.f;
    _chargeRequirement = ChargeRequirementSeconds(character, "TimePowersCharger");
}

void TimePowersCharger::Update() {
    if (_character && !_isPaused && CanChargeByTime(*_character, _elapsedChargeTime)) {
        ChargeByTime(*_character, _elapsedChargeTime, _chargeRequirement, _multiplier);
    }
}

void TimePowersCharger::Reset() {
    if (_character) {
        ResetChargeByTime(*_character, _elapsedChargeTime);
    }
}

} // namespace Corvel
