/*
 * Supplies the options for a boost that applies inside zones, with an effect scaled to the owner
 * and, if the view config asks for it, recoloured by zone.
 */
#include "powers/speed/FasterInPaintedTerritoryPower.h"

namespace Corvel {

TerritorySpeedBoost::Options FasterInPaintedTerritoryPower::BoostOptions() const {
    const FasterInPaintedTerritoryPowerViewConfig* view = ViewConfig();
    return {.BoostsInsideZones = true,
            .PowerName = "FasterInPaintedTerritoryPower",
            .Multiplier = Settings().Multiplier,
            .EffectTemplate = view ? view->fasterInPaintedTerritoryVFXPrefab : std::string(),
            .RecolorWithZone = view && view->updateColorWithZone,
            .ScaleEffectWithOwner = true};
}

} // namespace Corvel
