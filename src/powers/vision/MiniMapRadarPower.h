#pragma once

#include "engine/math/Color.h"
#include "powers/core/PowerBase.h"

#include <string>

namespace Corvel {

class MiniMapRadarPowerView;

struct MiniMapRadarPowerSettings : PowerSettingsBase {
    /// The radar's radius.
    float Area = 20.f;
    /// The active duration in the simplified mode of the powers.
    float Duration = 5.f;
    float SimplifiedArea = 20.f;

    PowerUpgradeUnits PowerUpgradeUnit() const override;
    std::string UpgradableParameterValue() const override;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, Area, Duration, SimplifiedArea)
};

struct MiniMapRadarPowerViewConfig : PowerViewConfigBase {
    std::string radarPrefab;
    /// Leaves the arena's border line on the minimap alone.
    bool keepBorderColor = false;
    Color borderColor = Color::Hex(0x2FD6B8);

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, radarPrefab, keepBorderColor, borderColor)
};

/// Helps the local player find pickups: while it runs, a radar rides on the player and marks the pump towers and
/// event collectables in its reach, with pointers from the screen's edge. A bot's does nothing.
class MiniMapRadarPower final : public TypedPowerBase<MiniMapRadarPowerSettings, MiniMapRadarPowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::MiniMapRadar; }
    PowerEffectType EffectType() const override { return PowerEffectType::Timer; }
    float DurationOverride() const override;

    const Handle<MiniMapRadarPowerView>& View() const { return _view; }

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerUpdated(float deltaTime) override;
    void OnPowerDestroyed() override;

private:
    bool IsLocalOwner() const;
    void SyncRadarVisibility();
    void SetBorderColor(bool active) const;

    Handle<MiniMapRadarPowerView> _view;
    bool _powerIsVisible = false;
    bool _playerHiddenByEvent = false;
    bool _followVfxHiddenByJump = false;
};

} // namespace Corvel
