#pragma once

#include "characters/health/ICharacterHealthListener.h"
#include "gameplay/match/player/DeathReason.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "powers/core/PowerBase.h"
#include "powers/effects/PowerElementPool.h"
#include "powers/fields/PlayerEffectCache.h"

#include <string>
#include <utility>
#include <vector>

namespace Corvel {

class CharactersHealthBarManager;
class Player;
class PowerFieldView;
class PowerPreviewEffectView;

struct ElectricFieldPowerSettings : PowerSettingsBase {
    /// Percent of a full health bar a second, from each opponent inside.
    float DamagePerSecond = 0.f;
    /// In world units.
    float FieldRadius = 0.f;

    /// The radius to one decimal.
    std::string UpgradableParameterValue() const override;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, DamagePerSecond, FieldRadius)
};

struct ElectricFieldPowerViewConfig : PowerViewConfigBase {
    float openDuration = 0.5f;
    float closeDuration = 0.5f;
    std::string electricField = "Powers/ElectricField";
    /// On each opponent inside; may be empty.
    std::string enemyInsideZoneVfxPrefab = "Powers/Shocked";
    Template<PlayerVfxInstanceView> enemyDeathvfxPrefab{};
    /// May be empty.
    std::string previewEffectPrefab = "Powers/AreaPreview";

    ElectricFieldPowerViewConfig();
    /// A preview is set, and the game shows the areas of powers.
    bool PreviewEnabled() const;

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, openDuration, closeDuration, electricField, enemyInsideZoneVfxPrefab,
                          previewEffectPrefab)
};

/// A charged circle round its owner while it runs: every opponent inside loses health, and dies in the owner's name
/// when it has none left.
class ElectricFieldPower : public TypedPowerBase<ElectricFieldPowerSettings, ElectricFieldPowerViewConfig>,
                           public ICharacterHealthListener {
public:
    PowerType Type() const override { return PowerType::ElectricField; }
    PowerEffectType EffectType() const override { return PowerEffectType::Timer; }
    virtual DeathReason GetDeathReason() const { return DeathReason::electric_field_power; }

    void OnChargeComplete() override;
    void OnHealthDepleted(const Handle<IPlayer>& player) override;
    void OnHealthUpdated(const Handle<IPlayer>& /*player*/, float /*health*/) override {}

    /// The field's radius in the owner's own scale.
    float PowerScaledRadius() const;
    const Handle<PowerFieldView>& Field() const { return _powerField; }
    const Handle<PowerPreviewEffectView>& Preview() const { return _previewEffectView; }

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerUpdated(float deltaTime) override;
    void OnPowerDestroyed() override;

private:
    void OnPlayerEntered(const Handle<Player>& player, bool isOwner);
    void OnPlayerExited(const Handle<Player>& player, bool isOwner);
    float PlayerScaledRadius() const;

    Handle<CharactersHealthBarManager> _healthBars;
    Handle<PowerFieldView> _powerField;
    Handle<PowerPreviewEffectView> _previewEffectView;
    PowerElementPool<PlayerVfxInstanceView> _impactPool;
    float _dps = 0.f;
    PlayerEffectCache _effects;
};

/// The electric field whose kills are the static field's.
class StaticElectricFieldPower final : public ElectricFieldPower {
public:
    DeathReason GetDeathReason() const override { return DeathReason::static_electric_field_power; }
};

} // namespace Corvel
