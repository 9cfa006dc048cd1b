#pragma once

#include "powers/core/PowerBase.h"
#include "powers/core/PowerSettings.h"

namespace Corvel {

class Player;
class PowerPreviewEffectView;
class ShieldedAreaView;

struct ShieldedAreaPowerSettings final : PowerSettingsBase {
    /// World units.
    float Radius = 8.f;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, Radius)

    std::string UpgradableParameterValue() const override;
};

struct ShieldedAreaPowerViewConfig final : PowerViewConfigBase {
    /// Shows, while charged, the ground that the shield will cover.
    bool previewEnabled = true;

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, previewEnabled)

    /// Also wants the area-of-effect previews switched on.
    bool PreviewEnabled() const;
};

/// Raises a shield on the ground where its owner stands and keeps it there for the active duration. Other players
/// cannot drive into it, and whoever stands in it is safe from every power but its owner's.
class ShieldedAreaPower final : public TypedPowerBase<ShieldedAreaPowerSettings, ShieldedAreaPowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::ShieldedArea; }
    PowerEffectType EffectType() const override { return PowerEffectType::Timer; }
    void OnChargeComplete() override;

    float PlayerScaledRadius() const;
    float PowerUnscaledRadius() const { return Settings().Radius; }
    float PowerScaledRadius() const;
    const Handle<ShieldedAreaView>& View() const { return _shieldedAreaView; }

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerDestroyed() override;

private:
    void GiveEveryPlayerAShieldCollider();
    void OnPlayerSpawn(Handle<Player> player);
    void OnPlayerDespawn(Handle<Player> player);
    void OnOwnerRespawned();

    Handle<ShieldedAreaView> _shieldedAreaView;
    Handle<PowerPreviewEffectView> _previewEffectView;
};

} // namespace Corvel
