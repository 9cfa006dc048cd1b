#pragma once

#include "powers/core/PowerBase.h"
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
class FasterInPaintedTerritoryPower final
    : public TypedPowerBase<FasterInPaintedTerritoryPowerSettings, FasterInPaintedTerritoryPowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::FasterInPaintedTerritory; }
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
