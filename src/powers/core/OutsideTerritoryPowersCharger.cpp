#include "powers/core/OutsideTerritoryPowersCharger.h"

#include "characters/CharacterController.h"
#include "gameplay/match/player/IPlayer.h"
#include "powers/core/ChargeRequirement.h"

namespace Corvel {

void OutsideTerritoryPowersCharger::Initialize(CharacterController& character) {
    _character = character;
    _elapsedChargeTime = 0.f;
    _multiplier = 1.f;
    _chargeRequirement = ChargeRequirementSeconds(character, "OutsideTerritoryPowersCharger");
}

void OutsideTerritoryPowersCharger::Update() {
    if (!_character || !CanChargeByTime(*_character, _elapsedChargeTime)) {
        return;
    }
    // Inside its own zone the player neither gains nor loses charge.
    const IPlayer& player = *_character->Player();
    if (!player.IsInOwnZone() || player.IsInEnemyZone()) {
        ChargeByTime(*_character, _elapsedChargeTime, _chargeRequirement, _multiplier);
    }
}

void OutsideTerritoryPowersCharger::Reset() {
    if (_character) {
        ResetChargeByTime(*_character, _elapsedChargeTime);
    }
}

} // namespace Corvel
