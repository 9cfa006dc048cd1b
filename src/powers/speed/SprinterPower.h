#pragma once

#include "powers/core/PowerBase.h"
#include "powers/speed/HeldSpeedMultiplier.h"
#include "powers/speed/OwnerEffectVisibility.h"

#include <string>

namespace Corvel {

struct SprinterPowerSettings : PowerSettingsBase {
    /// On the owner's forward and turning speed while the power runs.
    float Multiplier = 1.5f;

    std::string UpgradableParameterValue() const override;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, Multiplier)
};

struct SprinterPowerViewConfig : PowerViewConfigBase {
    std::string sprinterVFXPrefab;

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, sprinterVFXPrefab)
};

/// Makes its owner faster, forward and in turns, for as long as it runs, with streaks of speed on the character.
class SprinterPower final : public TypedPowerBase<SprinterPowerSettings, SprinterPowerViewConfig> {
public:
    static constexpr float SmoothDuration = 0.2f;

    PowerType Type() const override { return PowerType::Sprinter; }
    PowerEffectType EffectType() const override { return PowerEffectType::Timer; }

    int MultiplierId() const { return _multi.Id(); }
    bool IsEffectShown() const;

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerUpdated(float deltaTime) override;
    void OnPowerDestroyed() override;

private:
    void SetSprinterVFXActive() const;

    HeldSpeedMultiplier _multi;
    Handle<Node> _sprinterVFX;
    OwnerEffectVisibility _visibility;
};

} // namespace Corvel
