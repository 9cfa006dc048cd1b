/*
 * Keeps the counted time and hands it by reference to the shared ChargeByTime functions, which do
 * the charging and resetting.
 */
#include "powers/core/TimedPowersCharger.h"

#include "characters/CharacterController.h"
#include "powers/core/ChargeRequirement.h"

namespace Corvel {

void TimedPowersCharger::Initialize(CharacterController& character) {
    _character = character;
    _elapsedChargeTime = 0.f;
    // Initialising again drops any multiplier set before.
    _multiplier = 1.f;
    _chargeRequirement = ChargeRequirementSeconds(character, _name);
}

void TimedPowersCharger::Reset() {
    if (_character) {
        ResetChargeByTime(*_character, _elapsedChargeTime);
    }
}

bool TimedPowersCharger::CanCharge() {
    return _character && CanChargeByTime(*_character, _elapsedChargeTime);
}

void TimedPowersCharger::Charge() {
    // Dereferences the character unchecked, so call it only after CanCharge has returned true.
    ChargeByTime(*_character, _elapsedChargeTime, _chargeRequirement, _multiplier);
}

} // namespace Corvel
