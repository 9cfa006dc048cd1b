/*
 * Turns captured territory into power charge. Each percentage update of the player is filtered,
 * converted to an area by the playground and handed to the PowersController, which divides it by
 * the requirement.
 */
#include "powers/core/TerritoryPowersCharger.h"

#include "characters/CharacterController.h"
#include "core/services/ServiceController.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "powers/core/PowersController.h"

namespace Corvel {

void TerritoryPowersCharger::Initialize(CharacterController& character) {
    _character = character;
    if (const Handle<IPlayer>& player = character.Player()) {
        player->PercentUpdated.Subscribe(this, &TerritoryPowersCharger::OnPercentUpdated);
    }
}

void TerritoryPowersCharger::OnPercentUpdated(Handle<IPlayer> /*player*/, float diff, float /*roundedDiff*/,
                                              bool wasFirstZoneUpdate) {
    // Losses of territory never lower the charge, and the first zone, which the player has not
    // captured in play, adds nothing.
    if (diff <= 0.f || wasFirstZoneUpdate || !_character) {
        return;
    }
    const Ref<PowersController>& powers = _character->PowerController();
    const auto playground = ServiceController::TryGet<PlaygroundView>();
    // Territory taken while the powers are active is not saved up for later.
    if (!powers || powers->IsActive() || !playground) {
        return;
    }
    // `diff` is a share of the playground, so it becomes an area first: an area of 30 against a
    // requirement of 120 adds a quarter.
    powers->ChargePowers(playground->GetArea(diff));
}

void TerritoryPowersCharger::Reset() {
    if (_character && _character->PowerController()) {
        _character->PowerController()->SetPowersCharge(0.f);
    }
}

void TerritoryPowersCharger::Dispose() {
    if (_character && _character->Player()) {
        _character->Player()->PercentUpdated.Unsubscribe(this, &TerritoryPowersCharger::OnPercentUpdated);
    }
}

} // namespace Corvel
