#pragma once

#include "powers/core/PowerBase.h"
#include "powers/fields/PlayerEffectCache.h"

#include <string>
#include <utility>
#include <vector>

namespace Corvel {

class Player;
class PowerFieldView;

struct FreezingFieldPowerSettings : PowerSettingsBase {
    /// The radius of the open field, in world units.
    float FieldRadius = 0.f;

    /// The radius to one decimal.
    std::string UpgradableParameterValue() const override;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, FieldRadius)
};

struct FreezingFieldPowerViewConfig : PowerViewConfigBase {
    /// On a slowed player's forward and turning speed.
    float speedMultiplier = 0.5f;
    /// How long the slow takes to ease in, in seconds.
    float speedSmoothDuration = 1.f;
    float openDuration = 0.5f;
    float closeDuration = 0.5f;
    std::string freezingField = "Powers/FreezingField";
    /// On each slowed player. Without one the field slows nobody.
    std::string enemyInsideZoneVfxPrefab = "Powers/Frost";

    const std::string& EffectPrefab() const { return enemyInsideZoneVfxPrefab; }

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, speedMultiplier, speedSmoothDuration, openDuration, closeDuration,
                          freezingField, enemyInsideZoneVfxPrefab)
};

/// An icy circle round its owner while it runs: every other player in it is slowed, and frosted, until it leaves or
/// the circle closes. It kills nobody.
class FreezingFieldPower : public TypedPowerBase<FreezingFieldPowerSettings, FreezingFieldPowerViewConfig> {
public:
    PowerType Type() const final { return PowerType::FreezingField; }
    PowerEffectType EffectType() const final { return PowerEffectType::Timer; }

    const Handle<PowerFieldView>& Field() const { return _powerField; }
    bool IsSlowing(const IPlayer& player) const;

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerDestroyed() override;

private:
    void AddEffect(const Handle<Player>& player);
    void RemoveEffect(const Handle<Player>& player);

    Handle<PowerFieldView> _powerField;
    PlayerEffectCache _effects;
    std::vector<std::pair<Handle<IPlayer>, int>> _speedIds;
};

/// Built for their own types, they are the freezing field and say so.
class FreezingStaticFieldPower final : public FreezingFieldPower {};
class FrozenWavePower final : public FreezingFieldPower {};

} // namespace Corvel
