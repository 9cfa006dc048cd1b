/*
 * Ties the viscosity and muddy terrain power classes to their PowerType values.
 */
#include "powers/zone/ZonePowers.h"

#include "powers/core/PowerConfig.h"
#include "powers/zone/muddy/MuddyTerrainPower.h"
#include "powers/zone/viscosity/TerritoryViscosityPower.h"

namespace Corvel {

void ZonePowers::Register() {
    RegisterPowerType<TerritoryViscosityPower>(PowerType::TerritoryViscosity);
    RegisterPowerType<MuddyTerrainPower>(PowerType::MuddyTerrain);
}

} // namespace Corvel
