#include "powers/speed/FasterInNeutralTerritoryPower.h"

#include "gameplay/match/player/IPlayer.h"

namespace Corvel {

void FasterInNeutralTerritoryPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    if (const Handle<IPlayer> owner = Owner()) {
        const FasterInNeutralTerritoryPowerViewConfig* view = ViewConfig();
        _boost.Initialize(*this, *owner,
                          {.BoostsInsideZones = false,
                           .PowerName = "FasterInNeutralTerritoryPower",
                           .Multiplier = Settings().Multiplier,
                           .EffectTemplate = view ? view->fasterInNeutralTerritoryVFXPrefab : std::string(),
                           .RecolorWithZone = false,
                           .ScaleEffectWithOwner = false});
    }
}

void FasterInNeutralTerritoryPower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    _boost.Activate(isActive);
}

void FasterInNeutralTerritoryPower::OnPowerUpdated(float deltaTime) {
    TypedPowerBase::OnPowerUpdated(deltaTime);
    _boost.Update();
}

void FasterInNeutralTerritoryPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    _boost.Destroy();
}

} // namespace Corvel
