#pragma once

#include "powers/core/PowerBase.h"
#include "powers/speed/TerritorySpeedPower.h"

#include <string>

namespace Corvel {

using FasterInNeutralTerritoryPowerSettings = TerritorySpeedPowerSettings;

struct FasterInNeutralTerritoryPowerViewConfig : PowerViewConfigBase {
    std::string fasterInNeutralTerritoryVFXPrefab;

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, fasterInNeutralTerritoryVFXPrefab)
};

/// Makes its owner faster, forward and in turns, whenever it stands outside every zone.
class FasterInNeutralTerritoryPower final
    : public TypedPowerBase<FasterInNeutralTerritoryPowerSettings, FasterInNeutralTerritoryPowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::FasterInNeutralTerritory; }
    PowerEffectType EffectType() const override { return PowerEffectType::Timer; }

    const TerritorySpeedBoost& Boost() const { return _boost; }

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerUpdated(float deltaTime) override;
    void OnPowerDestroyed() override;

private:
    TerritorySpeedBoost _boost;
};

} // namespace Corvel
