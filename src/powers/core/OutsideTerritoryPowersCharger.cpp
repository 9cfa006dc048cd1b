#include "powers/core/OutsideTerritoryPowersCharger.h"

#include "characters/CharacterController.h"
#include "gameplay/match/player/IPlayer.h"

namespace Corvel {

void OutsideTerritoryPowersCharger::Update() {
    if (!CanCharge()) {
        return;
    }
    // Inside its own zone the player neither gains nor loses charge.
    const IPlayer& player = *Character()->Player();
    if (!player.IsInOwnZone() || player.IsInEnemyZone()) {
        Charge();
    }
}

} // namespace Corvel
