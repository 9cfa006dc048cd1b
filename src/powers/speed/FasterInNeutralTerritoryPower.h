#pragma once

#include "powers/speed/TerritorySpeedPower.h"

#include <string>

namespace Corvel {

using FasterInNeutralTerritoryPowerSettings = TerritorySpeedPowerSettings;

struct FasterInNeutralTerritoryPowerViewConfig : PowerViewConfigBase {
    std::string fasterInNeutralTerritoryVFXPrefab;

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, fasterInNeutralTerritoryVFXPrefab)
};

/// Makes its owner faster, forward and in turns, whenever it stands outside every zone.
class FasterInNeutralTerritoryPower final : public TerritorySpeedPower<FasterInNeutralTerritoryPowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::FasterInNeutralTerritory; }

protected:
    TerritorySpeedBoost::Options BoostOptions() const override;
};

} // namespace Corvel
