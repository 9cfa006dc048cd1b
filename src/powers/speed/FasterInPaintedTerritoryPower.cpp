#include "powers/speed/FasterInPaintedTerritoryPower.h"

#include "gameplay/match/player/IPlayer.h"

namespace Corvel {

void FasterInPaintedTerritoryPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    if (const Handle<IPlayer> owner = Owner()) {
        const FasterInPaintedTerritoryPowerViewConfig* view = ViewConfig();
        _boost.Initialize(*this, *owner,
                          {.BoostsInsideZones = true,
                           .PowerName = "FasterInPaintedTerritoryPower",
                           .Multiplier = Settings().Multiplier,
                           .EffectTemplate = view ? view->fasterInPaintedTerritoryVFXPrefab : std::string(),
                           .RecolorWithZone = view && view->updateColorWithZone,
                           .ScaleEffectWithOwner = true});
    }
}

void FasterInPaintedTerritoryPower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    _boost.Activate(isActive);
}

void FasterInPaintedTerritoryPower::OnPowerUpdated(float deltaTime) {
    TypedPowerBase::OnPowerUpdated(deltaTime);
    _boost.Update();
}

void FasterInPaintedTerritoryPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    _boost.Destroy();
}

} // namespace Corvel
