#pragma once

#include "powers/core/PowerBase.h"
#include "powers/throwables/PowerObjectThrowableView.h"
#include "powers/throwables/PowerObjectThrower.h"
#include "powers/throwables/PowerObjectThrowerViewConfig.h"

namespace Corvel {

class PowerKillerCollider;

struct PaintThrowPowerSettings : PowerSettingsBase {
    CORVEL_DERIVED_FIELDS(PowerSettingsBase)
};

struct PaintThrowerViewConfig : PowerViewConfigBase {
    PowerObjectThrowerViewConfig powerObjectThrowerViewConfig;

    PaintThrowerViewConfig();

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, powerObjectThrowerViewConfig)
};

/// A blob of paint that kills the opponents it touches in flight and for a moment after it lands, where it splashes.
class PaintThrowerProjectile final : public PowerObjectThrowableView {
public:
    /// How long a landed blob still kills, in real time.
    static constexpr float LingerSeconds = 0.5f;

    static Ref<PaintThrowerProjectile> Build(Node& parent);

    void Setup(const Handle<IPlayer>& player, Vector3 startPosition, float throwDuration) override;
    void OnImpact() override;
    void Despawn() override;

private:
    Handle<PowerKillerCollider> _powerKillerCollider;
    Handle<Node> _instanceView;
    Tween _despawn;
};

/// Throws one blob of paint ten units ahead of its owner.
class PaintThrowPower final : public TypedPowerBase<PaintThrowPowerSettings, PaintThrowerViewConfig> {
public:
    static constexpr float ThrowDistance = 10.f;

    PowerType Type() const override { return PowerType::PaintThrow; }
    PowerEffectType EffectType() const override { return PowerEffectType::Instance; }

    const Ref<PowerObjectThrower>& Thrower() const { return _objectThrower; }

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerDestroyed() override;

private:
    Ref<PowerObjectThrower> _objectThrower;
};

} // namespace Corvel
