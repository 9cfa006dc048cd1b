#pragma once

#include "powers/core/PowerBase.h"

#include <string>

namespace Corvel {

enum class ZoneInfo;

struct ExplorerPowerSettings : PowerSettingsBase {
    /// Speed factor added for each world unit between the owner and the start of its trail.
    float SpeedIncrement = 0.05f;
    /// The most distance counted, in world units; 0 or less counts all of it.
    int DistanceCap = 50;
    /// Off, the boost also runs across enemy zones.
    bool DisabledInEnemyPaint = true;

    /// The increment to one decimal.
    std::string UpgradableParameterValue() const override;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, SpeedIncrement, DistanceCap, DisabledInEnemyPaint)
};

struct ExplorerPowerViewConfig : PowerViewConfigBase {
    std::string explorerVFXPrefab = "Powers/TerritorySpeed";

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, explorerVFXPrefab)
};

/// Out on open ground, its owner goes the faster the farther it has come from the start of its trail, up to a cap.
/// The factor is worked out afresh on every update and applied at once.
class ExplorerPower final : public TypedPowerBase<ExplorerPowerSettings, ExplorerPowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::Explorer; }
    PowerEffectType EffectType() const override { return PowerEffectType::Timer; }

    /// 1 plus the increment for each unit of `distance`, capped.
    static float SpeedFactor(const ExplorerPowerSettings& settings, float distance);
    /// The factor for the owner where it stands now: 1 while its trail has no point.
    float CalculateSpeedBoost() const;
    int MultiplierId() const { return _multiplierId; }

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerUpdated(float deltaTime) override;
    void OnPowerDestroyed() override;

private:
    void EnableBoost();
    void DisableBoost();
    void ShowEffect(bool visible) const;
    void OnEnteredZone(const Handle<IPlayer>& player, ZoneInfo zone);
    void OnExitedZone(const Handle<IPlayer>& player, ZoneInfo zone);

    Handle<Node> _explorerVFXPrefab;
    int _multiplierId = -1;
};

} // namespace Corvel
