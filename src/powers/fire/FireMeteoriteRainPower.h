#pragma once

#include "core/async/VandorBehaviour.h"
#include "engine/math/Random.h"
#include "engine/scene/Template.h"
#include "powers/core/PowerBase.h"
#include "powers/effects/PowerElementPool.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Corvel {

class CircleCollider;
class CustomCircleTrigger;
class PowerKillerCollider;

/// One meteorite: a marker grows on the ground, the rock falls onto it, and its impact burns whoever stands there for
/// a second.
class FireMeteoriteView final : public VandorBehaviour {
public:
    /// Where the rock starts its fall, from its marker.
    static constexpr Vector3 FallOffset{15.f, 10.f, -13.f};
    static constexpr float MarkerSeconds = 0.2f;
    static constexpr float BurnSeconds = 1.f;

    static Ref<FireMeteoriteView> Build(Node& parent);

    void Setup(const Handle<IPlayer>& owner, Vector3 position, float radius,
               std::function<void(const Handle<FireMeteoriteView>&)> onDespawn);
    /// After `delay`, the marker; `hitDelay` later, the impact.
    void Throw(float delay, float hitDelay);

private:
    void SetColliderEnabled(bool enabled) const;

    Handle<Node> _previewContainer;
    Handle<Node> _previewIndicator;
    Handle<Node> _meteoriteGroup;
    Handle<Node> _explosionGroup;
    Handle<PowerKillerCollider> _powerKiller;
    Handle<CircleCollider> _circleCollider;
    Handle<CustomCircleTrigger> _customCollider;
    Tween _throwSequence;
    float _radius = 1.f;
    std::function<void(const Handle<FireMeteoriteView>&)> _onDespawn;
};

struct FireMeteoriteRainPowerSettings : PowerSettingsBase {
    int MeteoriteAmount = 3;

    std::string UpgradableParameterValue() const override;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, MeteoriteAmount)
};

struct FireMeteoriteRainPowerViewConfig : PowerViewConfigBase {
    Template<FireMeteoriteView> MeteoriteViewPrefab = FireMeteoriteView::Build;
    /// Between two meteorites, in seconds.
    float MeteoritesDelay = 0.4f;
    /// From a marker to its impact.
    float HitDelay = 0.8f;
    /// Of each impact, in world units.
    float Radius = 2.f;
    float Distance = 8.f;
    float MinDistance = 6.f;
    float AngleBetweenProjectiles = 40.f;
    float MinAngleBetweenProjectiles = 30.f;
    float AngleStep = 2.f;
    int IterationPerProjectile = 5;

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, MeteoritesDelay, HitDelay, Radius, Distance, MinDistance,
                          AngleBetweenProjectiles, MinAngleBetweenProjectiles, AngleStep, IterationPerProjectile)
};

/// Calls burning rocks down round its owner, one after another, apart from one another in direction.
class FireMeteoriteRainPower final
    : public TypedPowerBase<FireMeteoriteRainPowerSettings, FireMeteoriteRainPowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::FireMeteoriteRain; }
    PowerEffectType EffectType() const override { return PowerEffectType::Instance; }
    float TrackingDelay() const override;

    /// The landing points of the last activation, with their bearings.
    const std::vector<std::pair<Vector3, float>>& Points() const { return _pointsBuffer; }

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerDestroyed() override;

private:
    const FireMeteoriteRainPowerViewConfig& View() const;

    std::vector<std::pair<Vector3, float>> _pointsBuffer;
    RandomStream _random;
    PowerElementPool<FireMeteoriteView> _meteoritePool;
};

} // namespace Corvel
