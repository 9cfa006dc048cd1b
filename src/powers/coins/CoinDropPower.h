#pragma once

#include "engine/math/Random.h"
#include "engine/object/Event.h"
#include "powers/core/PowerBase.h"
#include "powers/throwables/PowerObjectThrowableView.h"
#include "powers/throwables/PowerObjectThrower.h"
#include "powers/throwables/PowerObjectThrowerViewConfig.h"

#include <string>

namespace Corvel {

class CircleCollider;
class Collider;
class CustomCircleTrigger;
class Player;
class PowerFieldView;
struct TriggerContact;

/// A coin knocked out of a player: it lands, and after a second any living player may pick it up, for a while.
class CoinDropProjectile final : public PowerObjectThrowableView {
public:
    /// Before a landed coin may be taken, and how long it takes to go.
    static constexpr float SettleSeconds = 1.f;
    static constexpr float ExitSeconds = 1.f;

    Event<Handle<CoinDropProjectile>> OnCollected;

    static Ref<CoinDropProjectile> Build(Node& parent);

    void Setup(const Handle<IPlayer>& player, Vector3 startPosition, float throwDuration) override;
    void OnImpact() override;
    void Despawn() override;
    void SetLifetime(float lifetime) { _lifetime = lifetime; }

    /// Whoever touched it, if it is free to take.
    void TryCollect(const Handle<Player>& player);

protected:
    void OnWake() override;

private:
    void Expire();
    void SetColliderEnabled(bool enabled) const;
    void PlayExit();
    void OnTriggerEntered(const Handle<Collider>& other);
    void OnCustomTriggerEntered(const TriggerContact& contact);

    Handle<Node> _groundAnimator;
    Handle<CircleCollider> _collider;
    Handle<CustomCircleTrigger> _customCollider;
    bool _collected = true;
    float _lifetime = 5.f;
    Tween _timer;
    Tween _exit;
};

struct CoinDropPowerSettings : PowerSettingsBase {
    /// Of the wave, in world units.
    float Radius = 10.f;

    std::string UpgradableParameterValue() const override;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, Radius)
};

struct CoinDropPowerViewConfig : PowerViewConfigBase {
    PowerObjectThrowerViewConfig PowerObjectThrowerViewConfig;
    std::string CoinDropWaveViewPrefab = "Powers/CoinDropWave";
    float WaveDuration = 0.5f;
    float openDuration = 0.5f;
    float closeDuration = 0.5f;
    int MinSpawnCount = 5;
    int MaxSpawnCount = 10;
    float SpawnedCoinLifetime = 5.f;
    /// The economy's amount that one coin is worth.
    std::string coinTapId = "co_02";

    CoinDropPowerViewConfig();

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, PowerObjectThrowerViewConfig, CoinDropWaveViewPrefab, WaveDuration,
                          openDuration, closeDuration, MinSpawnCount, MaxSpawnCount, SpawnedCoinLifetime, coinTapId)
};

/// A short wave from its owner that knocks coins out of every opponent it reaches; anyone may pick them up, and the
/// owner, if it is the local player, is paid for those it picks.
class CoinDropPower final : public TypedPowerBase<CoinDropPowerSettings, CoinDropPowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::CoinDrop; }
    PowerEffectType EffectType() const override { return PowerEffectType::Instance; }

    const Handle<PowerFieldView>& Field() const { return _powerField; }
    const Ref<PowerObjectThrower>& Thrower() const { return _coinsThrower; }

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerDestroyed() override;

private:
    void OnPlayerStruck(const Handle<Player>& player, bool isOwner);
    void DropCoinsOnTargetPlayer(const Handle<Player>& player);
    void OnPrizeCollected(const Handle<CoinDropProjectile>& coin);
    const CoinDropPowerViewConfig& View() const;

    RandomStream _random;
    Handle<PowerFieldView> _powerField;
    Ref<PowerObjectThrower> _coinsThrower;
};

} // namespace Corvel
