/*
 * Supplies the options for a boost that applies while the owner is in no zone; its effect keeps
 * its colour and size, and no view config means no effect.
 */
#include "powers/speed/FasterInNeutralTerritoryPower.h"

namespace Corvel {

TerritorySpeedBoost::Options FasterInNeutralTerritoryPower::BoostOptions() const {
    const FasterInNeutralTerritoryPowerViewConfig* view = ViewConfig();
    return {.BoostsInsideZones = false,
            .PowerName = "FasterInNeutralTerritoryPower",
            .Multiplier = Settings().Multiplier,
            .EffectTemplate = view ? view->fasterInNeutralTerritoryVFXPrefab : std::string(),
            .RecolorWithZone = false,
            .ScaleEffectWithOwner = false};
}

} // namespace Corvel
