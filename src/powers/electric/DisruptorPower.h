#pragma once

#include "powers/core/PowerBase.h"

#include <string>

namespace Corvel {

class Player;
class PowerFieldView;

struct DisruptorPowerSettings : PowerSettingsBase {
    /// In world units.
    float Radius = 10.f;

    std::string UpgradableParameterValue() const override;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, Radius)
};

struct DisruptorPowerViewConfig : PowerViewConfigBase {
    /// How long the wave stays open, in seconds.
    float WaveDuration = 1.f;
    float openDuration = 0.5f;
    float closeDuration = 0.5f;
    std::string DisruptorViewPrefab = "Powers/DisruptorWave";

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, WaveDuration, openDuration, closeDuration, DisruptorViewPrefab)
};

/// A short wave from its owner that switches off the powers of every opponent it reaches and empties their charge.
class DisruptorPower final : public TypedPowerBase<DisruptorPowerSettings, DisruptorPowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::Disruptor; }
    PowerEffectType EffectType() const override { return PowerEffectType::Instance; }

    const Handle<PowerFieldView>& Field() const { return _powerField; }

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerDestroyed() override;

private:
    static void Disrupt(const Handle<Player>& player, bool isOwner);

    Handle<PowerFieldView> _powerField;
};

} // namespace Corvel
