#include "powers/core/OutsideTerritoryPowersCharger.h"

#include "characters/CharacterController.h"
#include "engine/math/Scalar.h"
#include "engine/runtime/Time.h"
#include "gameplay/match/player/IPlayer.h"
#include "powers/core/ChargeRequirement.h"
#include "powers/core/PowersController.h"

namespace Corvel {

void OutsideTerritoryPowersCharger::Initialize(CharacterController& character) {
    _character = character;
    _elapsedChargeTime = 0.f;
    _multiplier = 1.f;
    _chargeRequirement = ChargeRequirementSeconds(character, "OutsideTerritoryPowersCharger");
}

void OutsideTerritoryPowersCharger::Update() {
    if (!_character) {
        return;
    }
    const Handle<IPlayer>& player = _character->Player();
    const Ref<PowersController>& powers = _character->PowerController();
    if (!player || !powers || !player->IsStarted() || player->IsDead()) {
        return;
    }
    if (powers->IsActive() || powers->IsCharged()) {
        _elapsedChargeTime = 0.f;
        return;
    }
    // Inside its own zone the player neither gains nor loses charge.
    if (player->IsInOwnZone() && !player->IsInEnemyZone()) {
        return;
    }
    _elapsedChargeTime += Time::Delta() * _multiplier;
    powers->SetPowersCharge(Math::Clamp01(_elapsedChargeTime / std::max(_chargeRequirement, 0.0001f)));
}

void OutsideTerritoryPowersCharger::Reset() {
    _elapsedChargeTime = 0.f;
    if (_character && _character->PowerController()) {
        _character->PowerController()->SetPowersCharge(0.f);
    }
}

} // namespace Corvel
