#pragma once

#include "core/async/VandorBehaviour.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/particles/ParticleSystem.h"
#include "powers/core/PowerBase.h"
#include "powers/effects/PowerElementPool.h"

#include <functional>
#include <string>
#include <vector>

namespace Corvel {

class CircleCollider;
class CustomCircleTrigger;
class PowerKillerCollider;

/// One pool of lava: it spreads where it fell, then burns whoever touches it until it is called back.
class LavaSplatterView final : public VandorBehaviour {
public:
    static Ref<LavaSplatterView> Build(Node& parent);

    void Setup(const Handle<IPlayer>& owner, float targetRadius, float duration, bool killByTrail, float minRotation,
               float maxRotation);
    void Activate(Vector3 origin);
    void Hide(std::function<void()> onComplete);

    /// Grown, and burning.
    bool CanKill() const;
    bool IsShown() const;

private:
    void SetColliderEnabled(bool enabled) const;

    Handle<PowerKillerCollider> _powerKillerCollider;
    Handle<CircleCollider> _collider;
    Handle<CustomCircleTrigger> _customCollider;
    Handle<Node> _container;
    Handle<Node> _loopingParticle;
    AnimationCurve _enterAnimationCurve;
    float _exitAnimationDuration = 0.25f;
    bool _enableExitScaleDown = true;
    AnimationCurve _exitAnimationCurve;
    bool _useDifferentVfx = true;
    Handle<Node> _endParticle;
    std::vector<Handle<ParticleSystem>> _additionalEffects;
    float _targetRadius = 1.f;
    float _duration = 1.f;
    float _minRotation = -45.f;
    float _maxRotation = 45.f;
    Tween _scale;
};

struct LavaSplatterPowerSettings : PowerSettingsBase {
    /// Pools dropped in one activation.
    int Count = 1;

    std::string UpgradableParameterValue() const override;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, Count)
};

struct LavaSplatterPowerViewConfig : PowerViewConfigBase {
    /// Handed to each pool: its lava also burns the trails it touches.
    bool KillOwner = true;
    /// A pool's full radius, and how near the camera a bot's drop must be to show.
    float Radius = 10.f;
    Template<LavaSplatterView> LavaSplatterViewPrefab = LavaSplatterView::Build;
    float ExpandingDuration = 1.f;
    float MinRandomRotationAngle = -45.f;
    float MaxRandomRotationAngle = 45.f;
    Template<ParticleSystem> LavaSplatterSpawnPrefab{};
    /// How long a drop's splash plays.
    float SpawnDuration = 1.f;

    LavaSplatterPowerViewConfig();

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, KillOwner, Radius, ExpandingDuration, MinRandomRotationAngle,
                          MaxRandomRotationAngle, SpawnDuration)
};

/// Drops pools of lava where its owner goes, at even times over its active duration; they stay until it ends.
class LavaSplatterPower final : public TypedPowerBase<LavaSplatterPowerSettings, LavaSplatterPowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::LavaSplatter; }
    PowerEffectType EffectType() const override { return PowerEffectType::Timer; }

    float SpawnInterval() const;
    const std::vector<Handle<LavaSplatterView>>& ActiveViews() const { return _activeViews; }

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerUpdated(float deltaTime) override;
    void OnPowerDestroyed() override;

private:
    /// Hides the pools laid so far; each goes back to the pool once hidden.
    void HideLaidPools();
    void PlaySpawnVFX(Vector3 position);
    const LavaSplatterPowerViewConfig& View() const;

    std::vector<Handle<LavaSplatterView>> _activeViews;
    float _elapsedTime = 0.f;
    int _spawnedCount = 0;
    Handle<Node> _poolsParent;
    PowerElementPool<LavaSplatterView> _lavaPool;
    PowerElementPool<ParticleSystem> _lavaSpawnVfx;
};

} // namespace Corvel
