#pragma once

#include "powers/speed/TerritorySpeedPower.h"

#include <string>

namespace Corvel {

using FasterInPaintedTerritoryPowerSettings = TerritorySpeedPowerSettings;

struct FasterInPaintedTerritoryPowerViewConfig : PowerViewConfigBase {
    std::string fasterInPaintedTerritoryVFXPrefab;
    /// Recolours the effect after the owner of each zone entered.
    bool updateColorWithZone = false;

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, fasterInPaintedTerritoryVFXPrefab, updateColorWithZone)
};

/// Makes its owner faster, forward and in turns, whenever it stands in a zone, its own or another's.
class FasterInPaintedTerritoryPower final : public TerritorySpeedPower<FasterInPaintedTerritoryPowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::FasterInPaintedTerritory; }

protected:
    TerritorySpeedBoost::Options BoostOptions() const override;
};

} // namespace Corvel
