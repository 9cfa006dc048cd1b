#pragma once

#include "gameplay/match/player/DeathReason.h"
#include "powers/core/PowerBase.h"

#include <string>

namespace Corvel {

class PowerPreviewEffectView;
class ShockWaveView;

struct ShockWavePowerSettings : PowerSettingsBase {
    /// Of the ring at its full size, and of the disc that it cuts.
    float Radius = 5.f;
    /// How long the ring takes to grow.
    float Duration = 0.5f;

    std::string UpgradableParameterValue() const override;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, Radius, Duration)
};

struct ShockWavePowerViewConfig : PowerViewConfigBase {
    std::string shockWaveView;
    /// The ring also kills an opponent whose trail it touches.
    bool killByTrail = true;
    /// Plays the ring's effect over the wave's duration.
    bool adaptSimulationSpeed = false;
    bool previewEnabled = false;
    std::string previewEffectPrefab;

    bool PreviewEnabled() const;

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, shockWaveView, killByTrail, adaptSimulationSpeed, previewEnabled,
                          previewEffectPrefab)
};

/// A ring that grows from its owner, kills the opponents it touches and cuts its whole disc out of the other zones.
class ShockWavePower : public TypedPowerBase<ShockWavePowerSettings, ShockWavePowerViewConfig> {
public:
    virtual DeathReason GetDeathReason() const { return DeathReason::shock_wave_power; }

    PowerType Type() const override { return PowerType::ShockWave; }
    PowerEffectType EffectType() const override { return PowerEffectType::Instance; }

    /// The owner's scale, despite the name.
    float PlayerScaledRadius() const;
    float PowerUnscaledRadius() const { return Settings().Radius; }
    /// In the owner's own scale, for effects that are its children.
    float PowerScaledRadius() const { return Settings().Radius / PlayerScaledRadius(); }
    const Handle<ShockWaveView>& View() const { return _shockWaveView; }

    void OnChargeComplete() override;

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerDestroyed() override;

private:
    Handle<ShockWaveView> _shockWaveView;
    Handle<PowerPreviewEffectView> _previewEffectView;
};

} // namespace Corvel
