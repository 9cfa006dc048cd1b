/*
 * Fills in the view defaults of the electrified zone, borrowing its shock effect from the field
 * looks.
 */
#include "powers/electric/ElectricTerrainPower.h"

#include "gameplay/vfx/player/PlayerEffects.h"
#include "powers/fields/PowerFieldLooks.h"
#include "powers/zone/ZoneShapeVFX.h"

namespace Corvel {

ElectricTerrainViewConfig::ElectricTerrainViewConfig() {
    // A zero hue offset leaves the hue alone; saturation and value go up.
    zoneMaterial = {.HueOffset = 0.f, .SaturationOffset = 0.15f, .ValueOffset = 0.2f};
    zoneShapeVFXPrefab = ZoneShapeVFX::BuildSparks;
    enemyInsideZoneVfxPrefab = PowerFieldLooks::Shocked;
    enemyDeathVfxPrefab = PlayerEffects::Death;
}

} // namespace Corvel
