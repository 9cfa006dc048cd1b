#pragma once

#include "powers/core/PowerBase.h"
#include "powers/speed/OwnerEffectVisibility.h"

#include <string>

namespace Corvel {

class BetterVisionScreenView;
class GameScreenView;

struct BetterVisionPowerSettings : PowerSettingsBase {
    /// The camera's size while the power runs, as a multiple of its reference size.
    float ZoomOut = 1.2f;

    std::string UpgradableParameterValue() const override;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, ZoomOut)
};

struct BetterVisionPowerViewConfig : PowerViewConfigBase {
    float transitionDuration = 0.4f;
    float vfxScale = 1.f;
    std::string betterVisionVFXPrefab;
    std::string screenViewPrefab;

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, transitionDuration, vfxScale, betterVisionVFXPrefab, screenViewPrefab)
};

/// Widens the local player's view of the arena while it runs: the camera draws back, with a glow round the screen
/// and an effect round the owner. A bot's only shows the effect.
class BetterVisionPower final : public TypedPowerBase<BetterVisionPowerSettings, BetterVisionPowerViewConfig> {
public:
    static constexpr float HideSeconds = 0.5f;
    static constexpr float VfxHeight = -0.45f;

    PowerType Type() const override { return PowerType::BetterVision; }
    PowerEffectType EffectType() const override { return PowerEffectType::Timer; }

    const Handle<BetterVisionScreenView>& ScreenView() const { return _screenView; }
    bool IsEffectShown() const;

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerUpdated(float deltaTime) override;
    void OnPowerDestroyed() override;

private:
    void CreateScreenView(const Handle<GameScreenView>& gameScreen);
    void UpdateVision(bool isActive) const;
    void UpdateEffect();

    Handle<Node> _betterVisionVFX;
    Handle<BetterVisionScreenView> _screenView;
    OwnerEffectVisibility _visibility;
    bool _effectShown = false;
};

} // namespace Corvel
