#pragma once

#include "powers/zone/damage/DamageZonePower.h"

namespace Corvel {

/// The look of an electrified zone: a zone charged yellow, sparks on those caught in it.
struct ElectricTerrainViewConfig : DamageZonePowerViewConfig {
    ElectricTerrainViewConfig();
};

/// Electrifies the owner's territory while it runs: opponents in it lose health and die of the shock.
class ElectricTerrainPower final : public DamageZonePower {
public:
    using ViewConfigType = ElectricTerrainViewConfig;

    PowerType Type() const override { return PowerType::ElectricTerrain; }
    DeathReason GetDeathReason() const override { return DeathReason::electric_terrain_power; }
};

} // namespace Corvel
