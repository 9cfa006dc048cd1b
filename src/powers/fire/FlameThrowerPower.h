#pragma once

#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "powers/core/PowerBase.h"
#include "powers/effects/PowerElementPool.h"

#include <string>

namespace Corvel {

class FlameThrowerView;

struct FlameThrowerPowerSettings : PowerSettingsBase {
    /// The flame's length, in world units.
    float length = 4.f;

    std::string UpgradableParameterValue() const override;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, length)
};

struct FlameThrowerPowerViewConfig : PowerViewConfigBase {
    Template<FlameThrowerView> flamethrowerPrefab{};
    Template<PlayerVfxInstanceView> flamethrowerImpactPrefab{};
    /// Of the record's form; the cone's template has its own width.
    float spreadAngle = 35.f;
    bool smoothRotation = true;
    bool collideOnTrails = true;

    FlameThrowerPowerViewConfig();

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, spreadAngle, smoothRotation, collideOnTrails)
};

/// A cone of flame in front of its owner for as long as the power runs, that kills what it touches.
class FlameThrowerPower final : public TypedPowerBase<FlameThrowerPowerSettings, FlameThrowerPowerViewConfig> {
public:
    /// How long a kill's effect plays, in real time.
    static constexpr float ImpactSeconds = 1.6f;

    PowerType Type() const override { return PowerType::FlameThrower; }
    PowerEffectType EffectType() const override { return PowerEffectType::Timer; }

    const Handle<FlameThrowerView>& View() const { return _view; }

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerDestroyed() override;

private:
    void ViewOnOnPlayerKilled(const Handle<IPlayer>& killed);

    Handle<FlameThrowerView> _view;
    PowerElementPool<PlayerVfxInstanceView> _impactPool;
};

} // namespace Corvel
