#pragma once

#include "engine/tween/Tween.h"
#include "gameplay/arena/train/cars/IEnemyTrainSpeedboostCar.h"

namespace Corvel {

class PlayerVfxInstanceView;

/// The effects of a car that pays. They show on the local player's train only.
struct SpeedboostCarEffects {
    Handle<PlayerVfxInstanceView> ConsumeStart;
    Handle<PlayerVfxInstanceView> ConsumeEnd;
    /// Loops while the car can still be used up.
    Handle<PlayerVfxInstanceView> ExpendIdle;
    Handle<PlayerVfxInstanceView> ExpendActive;
};

/// How a car pays for a boost, whichever kind of car it is. A car derives from this beside its own base.
class SpeedboostCar : public IEnemyTrainSpeedboostCar {
public:
    bool IsAvailable() const final { return _isAvailable; }
    float ConsumeSpacingTarget() const final { return _consumeSpacingTarget; }
    void MarkUnavailable() final { _isAvailable = false; }
    void Consume(const Handle<EnemyTrainCar>& frontCar, Action onFlewIn) final;
    void FollowConsumeSpacing(const EnemyTrainCar& frontCar) final;
    void OnFrontRemoved(float removedSpacing, float targetSpacing) final;
    void SetUsed() final;
    void PlayChainPulse() final;

protected:
    static constexpr float ConsumeDuration = 0.5f;

    SpeedboostCar(EnemyTrainCar& car, SpeedboostCarEffects effects) : _car(car), _effects(std::move(effects)) {}
    ~SpeedboostCar() = default;

    /// The car's own part in its flight, which lasts `ConsumeDuration`.
    virtual void PlayFlyIn() = 0;
    /// A payment starts or stops moving the car along the train.
    virtual void OnSpacingTaken(bool /*isTaken*/) {}

    bool IsConsuming() const { return _consumeSequence.IsActive(); }
    /// From 0 to 1 over the flight.
    float ConsumeProgress() const;
    void InitializeVfx() const;
    void PlayExpendIdle() const;
    /// Ends the flight now, which takes the car out of its train.
    void CompleteConsume();
    void ResetPayment();

private:
    void Play(const Handle<PlayerVfxInstanceView>& effect) const;
    void CloseGap();
    void Settle(float spacing);

    EnemyTrainCar& _car;
    SpeedboostCarEffects _effects;
    Tween _consumeSequence;
    Tween _followSequence;
    Action _onFlewIn;
    float _consumeSpacingTarget = 0.f;
    bool _isAvailable = true;
};

} // namespace Corvel
