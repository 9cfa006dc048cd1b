#pragma once

#include "powers/core/PowerBase.h"
#include "powers/throwables/PowerObjectThrower.h"
#include "powers/throwables/PowerObjectThrowerViewConfig.h"

#include <string>

namespace Corvel {

/// The ranks of a bomb: its blast's radius.
struct BombPowerSettings : PowerSettingsBase {
    /// In world units.
    float ExplosionRadius = 4.f;

    /// The radius to one decimal.
    std::string UpgradableParameterValue() const override;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, ExplosionRadius)
};

using FireBombPowerSettings = BombPowerSettings;

struct PaintEraserBombPowerSetting : BombPowerSettings {};

struct BombPowerViewConfig : PowerViewConfigBase {
    PowerObjectThrowerViewConfig throwerViewConfig;
    /// How far ahead of the owner it lands, in world units.
    float ThrowDistance = 8.f;
    /// From landing to the blast, in seconds.
    float ExplosionDelay = 1.5f;
    /// How long the blast lasts.
    float ExplosionVfxDuration = 0.5f;

    BombPowerViewConfig();

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, throwerViewConfig, ThrowDistance, ExplosionDelay, ExplosionVfxDuration)
};

struct FireBombPowerViewConfig : PowerViewConfigBase {
    PowerObjectThrowerViewConfig throwerViewConfig;
    float ThrowDistance = 8.f;
    float ExplosionDelay = 1.5f;
    /// From the blast to the end of the bomb's body.
    float FireDelay = 0.5f;
    /// How long the fire then burns.
    float FireDuration = 2.f;

    FireBombPowerViewConfig();

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, throwerViewConfig, ThrowDistance, ExplosionDelay, FireDelay,
                          FireDuration)
};

struct PaintEraserBombPowerViewConfig : PowerViewConfigBase {
    PowerObjectThrowerViewConfig throwerViewConfig;
    float ThrowDistance = 8.f;
    float ExplosionDelay = 1.f;
    /// From the blast to the erase.
    float EraseDelay = 0.5f;

    PaintEraserBombPowerViewConfig();

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, throwerViewConfig, ThrowDistance, ExplosionDelay, EraseDelay)
};

/// An instant power that throws one projectile ahead of its owner with its own thrower, set up by `Customize`.
template <class TSettings, class TViewConfig>
class ThrowAheadPower : public TypedPowerBase<TSettings, TViewConfig> {
public:
    using Base = TypedPowerBase<TSettings, TViewConfig>;

    PowerEffectType EffectType() const override { return PowerEffectType::Instance; }
    const Ref<PowerObjectThrower>& Thrower() const { return _objectThrower; }

protected:
    virtual void Customize(PowerObjectThrowableView& projectile) const = 0;

    const TViewConfig& View() const {
        static const TViewConfig none;
        return this->ViewConfig() ? *this->ViewConfig() : none;
    }

    void OnPowerInitialized() override {
        Base::OnPowerInitialized();
        _objectThrower = MakeRef<PowerObjectThrower>();
        _objectThrower->Setup(this->Owner(), View().throwerViewConfig);
    }

    void OnPowerActivated(bool isActive) override {
        Base::OnPowerActivated(isActive);
        if (isActive && _objectThrower) {
            _objectThrower->ThrowInFrontOfOwner(View().ThrowDistance,
                                                [this](PowerObjectThrowableView& thrown) { Customize(thrown); });
        }
    }

    void OnPowerDestroyed() override {
        Base::OnPowerDestroyed();
        if (_objectThrower) {
            _objectThrower->Dispose();
        }
    }

private:
    Ref<PowerObjectThrower> _objectThrower;
};

/// Throws a bomb ahead that goes off a while after landing and kills everyone in its blast, its owner too.
class BombPower final : public ThrowAheadPower<BombPowerSettings, BombPowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::Bomb; }
    float TrackingDelay() const override { return View().ExplosionDelay + View().ExplosionVfxDuration; }

protected:
    void Customize(PowerObjectThrowableView& projectile) const override;
};

/// Throws a bomb whose blast keeps burning for a while.
class FireBombPower final : public ThrowAheadPower<FireBombPowerSettings, FireBombPowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::FireBomb; }
    float TrackingDelay() const override { return View().ExplosionDelay + View().FireDelay + View().FireDuration; }

protected:
    void Customize(PowerObjectThrowableView& projectile) const override;
};

/// Throws a bomb that blows up and then rubs the other players' paint off the ground round it.
class PaintEraserBombPower final : public ThrowAheadPower<PaintEraserBombPowerSetting, PaintEraserBombPowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::PaintEraserBomb; }
    float TrackingDelay() const override { return View().ExplosionDelay + View().EraseDelay + 1.f; }

protected:
    void Customize(PowerObjectThrowableView& projectile) const override;
};

namespace BombPowers {
void Register();
}

} // namespace Corvel
