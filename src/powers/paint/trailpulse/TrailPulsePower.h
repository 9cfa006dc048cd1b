#pragma once

#include "core/services/CachedService.h"
#include "powers/core/PowerBase.h"
#include "powers/paint/PaintPowerSettings.h"
#include "powers/paint/PowerPaintCreator.h"

namespace Corvel {

class AbstractHapticController;
class CoreGameplaySfxController;

struct TrailPulsePowerSettings : PaintPowerSettings {
    /// The number of pulses, as a whole number.
    std::string UpgradableParameterValue() const override;

    CORVEL_DERIVED_FIELDS(PaintPowerSettings)
};

struct TrailPulsePowerViewConfig : PowerViewConfigBase {
    PowerPaintCreatorViewConfig PowerPaintCreatorViewConfig;

    TrailPulsePowerViewConfig();

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, PowerPaintCreatorViewConfig)
};

/// While it runs, its owner sends out pulses of paint at even times: one outside the owner's zone turns the open
/// trail into territory along with a disc around the owner; one inside only shows.
class TrailPulsePower final : public TypedPowerBase<TrailPulsePowerSettings, TrailPulsePowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::TrailPulse; }
    PowerEffectType EffectType() const override { return PowerEffectType::Timer; }

    /// Emits a pulse if the owner may; answers whether it did.
    bool TryCreateWave();
    /// Carries on after an interruption, on the same grid of times.
    void ResumeActivePower();

    float WaveInterval() const { return _updateWaveDuration; }
    int WavesEmitted() const { return _wavesEmitted; }

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerUpdated(float deltaTime) override;
    void OnPowerPaused(bool isPaused) override;
    void OnPowerDestroyed() override;

private:
    bool CanCreateWave() const;
    void CreateWave();
    void SyncPulseTimerToElapsedPowerTime();
    void OnOwnerRespawned();
    float ActiveDuration() const;

    CachedService<AbstractHapticController> _hapticController;
    CachedService<CoreGameplaySfxController> _coreGameplaySfx;
    PowerPaintCreator _powerPaintCreator;
    bool _isActive = false;
    float _activeTimer = 0.f;
    float _updateWaveDuration = 0.f;
    int _wavesEmitted = 0;
    Handle<IPlayer> _player;
};

} // namespace Corvel
