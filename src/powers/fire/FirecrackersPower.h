/*
 * Declares the firecracker power, its settings and looks, and the projectile it throws. The power
 * owns a thrower, which hands out projectiles; each of them then runs its own delay and explosion,
 * using values the power copies in from the view configuration at every throw.
 */
#pragma once

#include "powers/core/PowerBase.h"
#include "powers/throwables/PowerObjectThrowableView.h"
#include "powers/throwables/PowerObjectThrower.h"
#include "powers/throwables/PowerObjectThrowerViewConfig.h"

#include <string>

namespace Corvel {

class CircleCollider;
class PowerKillerCollider;

struct FirecrackersPowerSettings : PowerSettingsBase {
    /// How many are thrown.
    int Amount = 1;

    std::string UpgradableParameterValue() const override;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, Amount)
};

struct FirecrackersPowerViewConfig : PowerViewConfigBase {
    PowerObjectThrowerViewConfig throwerViewConfig;
    /// From landing to the bang, in seconds.
    float explosionDelay = 0.3f;
    /// In world units.
    float explosionRadius = 5.f;
    // How long the killer stays on after the bang, in seconds of real time.
    float explosionDuration = 1.f;

    // Fills in the default builders of the projectile and its impact preview.
    FirecrackersPowerViewConfig();

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, throwerViewConfig, explosionDelay, explosionRadius, explosionDuration)
};

/// A firecracker: it lands, goes off a moment later, and for a while kills the opponents and the trails in its bang.
class FirecrackersProjectile final : public PowerObjectThrowableView {
public:
    static Ref<FirecrackersProjectile> Build(Node& parent);

    // Returns a used projectile to its unexploded state, with the killer off and the timer
    // stopped.
    void Setup(const Handle<IPlayer>& player, Vector3 startPosition, float throwDuration) override;
    void OnImpact() override;
    void Despawn() override;

    void SetExplosionDelay(float delay) { _explosionDelay = delay; }
    void SetExplosionDuration(float duration) { _explosionDuration = duration; }
    // Resizes both collider and look, and arms the killer for the owner, so call it after Setup.
    void SetExplosionRadius(float radius);
    // Reads the visibility of the explosion group, which Explode shows and Setup hides.
    bool IsExploding() const;

protected:
    void OnUpdate() override;

private:
    void Explode();

    Handle<Node> _explosionGroup;
    Handle<PowerKillerCollider> _killerCollider;
    Handle<CircleCollider> _circleCollider;
    // True only from landing until the bang or an earlier despawn.
    bool _canUpdate = false;
    float _explosionDelay = 0.3f;
    float _explosionDuration = 1.f;
    // Seconds since landing, restarted by each impact.
    float _timer = 0.f;
    // The pending despawn, killed whenever the projectile is set up again or despawns.
    Tween _end;
};

/// Throws firecrackers all round its owner.
class FirecrackersPower final : public TypedPowerBase<FirecrackersPowerSettings, FirecrackersPowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::Firecracker; }
    PowerEffectType EffectType() const override { return PowerEffectType::Instance; }
    float TrackingDelay() const override;

    // Null until the power has been initialized.
    const Ref<PowerObjectThrower>& Thrower() const { return _objectThrower; }

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerDestroyed() override;

private:
    const FirecrackersPowerViewConfig& View() const;

    Ref<PowerObjectThrower> _objectThrower;
};

} // namespace Corvel
