#pragma once

#include "powers/core/PowerBase.h"
#include "powers/orbs/PowerOrbRotator.h"

#include <string>

namespace Corvel {

struct InfernoPowerSettings : PowerSettingsBase {
    /// How fast the ring turns, in degrees a second.
    float RotationSpeed = 180.f;

    std::string UpgradableParameterValue() const override;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, RotationSpeed)
};

struct InfernoPowerViewConfig : PowerViewConfigBase {
    PowerOrbRotatorViewConfig OrbRotatorViewConfig;

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, OrbRotatorViewConfig)
};

/// A ring of fireballs turns round its owner while the power runs, and burns whoever it touches.
class InfernoPower final : public TypedPowerBase<InfernoPowerSettings, InfernoPowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::Inferno; }
    PowerEffectType EffectType() const override { return PowerEffectType::Timer; }

    const Ref<PowerOrbRotator>& Rotator() const { return _powerOrbRotator; }

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerUpdated(float deltaTime) override;
    void OnPowerDestroyed() override;

private:
    Ref<PowerOrbRotator> _powerOrbRotator;
};

} // namespace Corvel
