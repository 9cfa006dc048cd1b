#pragma once

#include "gameplay/match/player/DeathReason.h"
#include "powers/core/PowerBase.h"
#include "powers/speed/HeldSpeedMultiplier.h"
#include "powers/speed/OwnerEffectVisibility.h"

#include <string>

namespace Corvel {

class PowerFieldView;
class ShockFieldView;

struct ShockFieldPowerSettings : PowerSettingsBase {
    float Radius = 1.5f;
    /// The active duration in the simplified mode of the powers.
    float Duration = 5.f;
    float SimplifiedRadius = 1.5f;

    PowerUpgradeUnits PowerUpgradeUnit() const override;
    std::string UpgradableParameterValue() const override;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, Radius, Duration, SimplifiedRadius)
};

struct ShockFieldPowerViewConfig : PowerViewConfigBase {
    /// The owner's speed while the field is on; 1 leaves it alone.
    float Speed = 1.f;
    std::string shockField;

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, Speed, shockField)
};

/// An electric ring round its owner, for as long as it runs, that kills every opponent whose head or trail touches it
/// and hands its territory to the owner.
class ShockFieldPower final : public TypedPowerBase<ShockFieldPowerSettings, ShockFieldPowerViewConfig> {
public:
    /// How long the ring takes to open round its owner, and to close.
    static constexpr float OpenSeconds = 0.2f;
    static constexpr float CloseSeconds = 0.15f;

    static constexpr DeathReason GetDeathReason() { return DeathReason::shock_field_power; }
    static bool IsSimplified();

    PowerType Type() const override { return PowerType::ShockField; }
    PowerEffectType EffectType() const override { return PowerEffectType::Timer; }
    float DurationOverride() const override;

    const Handle<ShockFieldView>& Field() const { return _shockField; }
    int MultiplierId() const { return _speedMultiplier.Id(); }
    bool IsFieldShown() const;

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerUpdated(float deltaTime) override;
    void OnPowerDestroyed() override;

private:
    void UpdateVFXVisibility() const;
    void OnPlayerRespawned();
    void OnLocalPlayerKilled(const Handle<IPlayer>& killer, const Handle<IPlayer>& localPlayer);

    Handle<ShockFieldView> _shockField;
    Handle<PowerFieldView> _field;
    HeldSpeedMultiplier _speedMultiplier;
    OwnerEffectVisibility _visibility;
};

} // namespace Corvel
