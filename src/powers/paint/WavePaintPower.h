#pragma once

#include "gameplay/match/player/IPlayer.h"
#include "powers/core/PowerBase.h"
#include "powers/paint/PowerPaintCreator.h"

namespace Corvel {

/// The ranks of the powers that paint round their owner at even times: the radius, and the number of paintings over
/// the active duration.
struct WavePaintPowerSettings : PowerSettingsBase {
    /// In world units.
    float PaintRadius = 5.f;
    /// Paintings over the active duration, the first at activation.
    int PaintWaves = 3;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, PaintRadius, PaintWaves)
};

namespace WavePaint {
/// The time between paintings of `waves` over `duration`: one alone comes at activation and has none.
float Interval(float duration, int waves);
/// The host's active duration for `power`.
float ActiveDuration(const PowerBase& power);
} // namespace WavePaint

/// Paints its shape round the owner at activation and then at even times until the active duration runs out, with
/// no condition: whatever part of the shape lies outside the owner's zone becomes territory, with the open trail.
/// Each painting's effect lasts one share of the duration; its territory comes at once.
template <class TSettings, class TViewConfig>
class WavePaintPower : public TypedPowerBase<TSettings, TViewConfig> {
public:
    using Base = TypedPowerBase<TSettings, TViewConfig>;

    PowerEffectType EffectType() const override { return PowerEffectType::Timer; }

    float WaveInterval() const { return _updateWaveDuration; }
    const PowerPaintCreator& PaintCreator() const { return _powerPaintCreator; }

protected:
    void OnPowerInitialized() override {
        Base::OnPowerInitialized();
        const float duration = WavePaint::ActiveDuration(*this);
        const int waves = this->Settings().PaintWaves;
        const TViewConfig view = this->ViewConfig() ? *this->ViewConfig() : TViewConfig{};
        _powerPaintCreator.Setup(*this->Character(), DeathReason::none, this->Settings().PaintRadius,
                                 duration / static_cast<float>(waves), view.PowerPaintCreatorViewConfig, nullptr);
        _updateWaveDuration = WavePaint::Interval(duration, waves);
    }

    void OnPowerActivated(bool isActive) override {
        Base::OnPowerActivated(isActive);
        _activeTimer = 0.f;
        if (isActive) {
            CreateWave();
        }
        _isActive = isActive;
    }

    void OnPowerUpdated(float deltaTime) override {
        Base::OnPowerUpdated(deltaTime);
        if (!_isActive) {
            return;
        }
        _activeTimer += deltaTime;
        if (_activeTimer >= _updateWaveDuration) {
            _activeTimer -= _updateWaveDuration;
            CreateWave();
        }
    }

    void OnPowerDestroyed() override {
        Base::OnPowerDestroyed();
        _powerPaintCreator.Dispose();
    }

    PowerPaintCreator& Creator() { return _powerPaintCreator; }

private:
    // Nothing is tested first: a dead owner's painting simply adds nothing.
    void CreateWave() {
        if (const Handle<IPlayer> owner = this->Owner()) {
            _powerPaintCreator.CreatePaintZone(owner->Transform(), {}, 0.f, false);
        }
    }

    PowerPaintCreator _powerPaintCreator;
    bool _isActive = false;
    float _activeTimer = 0.f;
    float _updateWaveDuration = 0.f;
};

} // namespace Corvel
