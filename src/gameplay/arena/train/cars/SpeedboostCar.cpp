/*
 * Runs both ways of paying for a boost: being used up, which only changes effects and
 * availability, and flying in, which closes the gap ahead, hides the body and then reports back.
 * The car behind a flying one holds its place by widening its own gap, then closes up. Two
 * sequences keep the time, one for the car's own flight and one for following, and IsConsuming is
 * simply whether the first is active.
 */
#include "gameplay/arena/train/cars/SpeedboostCar.h"

#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/train/EnemyTrainSpeedboostConfig.h"
#include "gameplay/arena/train/cars/EnemyTrainCar.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "skins/model/SkinModel.h"

namespace Corvel {

namespace {

/// A little way into what is ahead.
constexpr float ConsumeTargetSpacing = -0.4f;
/// The unseen car stays in the train this long, for its effect to play out.
constexpr float ConsumePoolReturnDelay = 0.5f;
// Half of ConsumeDuration, so the follower holds for the first half of the flight and closes up in
// the second.
constexpr float FollowHoldDuration = 0.25f;
/// By then the car ahead has left the train.
constexpr float FollowTimeout = 1.2f;

} // namespace

void SpeedboostCar::InitializeVfx() const {
    if (!_car.IsLocalOwner() || !_car.Data().Skin) {
        return;
    }
    for (const auto& effect :
         {_effects.ConsumeStart, _effects.ConsumeEnd, _effects.ExpendIdle, _effects.ExpendActive}) {
        effect->ApplyVfxColors(_car.Data().Skin->GetVfxColorProvider());
    }
}

void SpeedboostCar::Play(const Handle<PlayerVfxInstanceView>& effect) const {
    if (_car.IsLocalOwner()) {
        effect->Owner().SetActive(true);
        effect->Restart();
    }
}

void SpeedboostCar::ResetPayment() {
    _consumeSequence.Kill();
    _followSequence.Kill();
    // The callback is dropped without being called, so a car that is reused cannot report an old
    // payment.
    _onFlewIn = {};
    _isAvailable = true;
    _car.SetBodyActive(true);
    for (const auto& effect :
         {_effects.ConsumeStart, _effects.ConsumeEnd, _effects.ExpendIdle, _effects.ExpendActive}) {
        effect->Owner().SetActive(false);
    }
}

// Being used up

void SpeedboostCar::PlayExpendIdle() const {
    const auto& feature = FeatureManager::Configuration().EnemyTrainSpeedboost;
    // A used car, or a configuration without this way of paying, leaves the idle effect off.
    if (_isAvailable && feature.IsEnabled() && feature.Config().ExpendBots) {
        Play(_effects.ExpendIdle);
    }
}

void SpeedboostCar::SetUsed() {
    _isAvailable = false;
    _effects.ExpendIdle->Owner().SetActive(false);
    Play(_effects.ExpendActive);
}

void SpeedboostCar::PlayChainPulse() {
    Play(_effects.ExpendActive);
}

// Flying in

void SpeedboostCar::Consume(const Handle<EnemyTrainCar>& frontCar, Action onFlewIn) {
    // A car that was following may now fly in itself, and its pending close-up would pull the
    // spacing elsewhere.
    _followSequence.Kill();
    _consumeSequence.Kill();
    _isAvailable = false;
    _onFlewIn = std::move(onFlewIn);
    _car.SetTrailEnabled(false);
    OnSpacingTaken(true);

    const auto front = frontCar.As<IEnemyTrainSpeedboostCar>();
    // The target is 0 behind a speedboost car that is already unavailable, and -0.4 behind any
    // other car or none.
    _consumeSpacingTarget = front && !front->IsAvailable() ? 0.f : ConsumeTargetSpacing;
    const auto arrive = [this] {
        _car.SetBodyActive(false);
        Play(_effects.ConsumeEnd);
    };
    // The body vanishes at 0.5 s and the callback runs at 1 s, so IsConsuming stays true for the
    // half second after arrival too.
    _consumeSequence =
        Tween::Sequence()
            .InsertCallback(ConsumeDuration, &_car, arrive)
            .InsertCallback(ConsumeDuration + ConsumePoolReturnDelay, &_car, [this] { CompleteConsume(); })
            .Link(_car.Owner());
    // Needs the new sequence above, since the time left is worked out from its elapsed time.
    CloseGap();
    Play(_effects.ConsumeStart);
    PlayFlyIn();
}

// Stays at 1 after arrival, while the sequence still waits to complete.
float SpeedboostCar::ConsumeProgress() const {
    return Math::Clamp01(_consumeSequence.Elapsed() / ConsumeDuration);
}

// Uses only the time that is left: at progress 0.4 the tween lasts 0.5 * 0.6 = 0.3 s.
void SpeedboostCar::CloseGap() {
    _car.TweenSpacing(_consumeSpacingTarget, ConsumeDuration * (1.f - ConsumeProgress())).Ease(Ease::Linear);
}

void SpeedboostCar::CompleteConsume() {
    // Emptied before the call, so the timer and an owner's death cannot both report the same
    // flight.
    if (const Action onFlewIn = std::exchange(_onFlewIn, {})) {
        onFlewIn();
    }
}

// Behind a car that flies in

void SpeedboostCar::FollowConsumeSpacing(const EnemyTrainCar& frontCar) {
    _followSequence.Kill();
    OnSpacingTaken(true);
    const auto* front = dynamic_cast<const IEnemyTrainSpeedboostCar*>(&frontCar);
    const float frontTarget = front ? front->ConsumeSpacingTarget() : ConsumeTargetSpacing;
    const float usual = _car.Train()->DistanceBetweenCars();

    // Its gap grows as fast as the other's shrinks, so that it stays in place for the first half of the flight.
    const float halfTheFlight = (frontCar.DistanceFromPreviousCar - frontTarget) / 2.f;
    // If the front gap goes from 2 to -0.4, half of that is 1.2, so a gap of 2 here grows to 3.2
    // in 0.25 s.
    _car.TweenSpacing(_car.DistanceFromPreviousCar + halfTheFlight, FollowHoldDuration).Ease(Ease::Linear);
    // With a usual gap of 2 and a front target of -0.4, this closes to 2.4. Removing the front car
    // then adds its -0.4, which leaves the usual 2.
    const auto closeUp = [this, spacing = usual - frontTarget] {
        _car.TweenSpacing(spacing, FollowHoldDuration).Ease(Ease::InOutSine);
    };
    // A stolen car may come between the two, and is then the one to be told of the removal.
    const auto giveUp = [this, usual] { Settle(_car.GetLocomotionSpacing(usual)); };
    _followSequence = Tween::Sequence()
                          .InsertCallback(FollowHoldDuration, &_car, closeUp)
                          .InsertCallback(FollowTimeout, &_car, giveUp)
                          .Link(_car.Owner());
}

void SpeedboostCar::OnFrontRemoved(float removedSpacing, float targetSpacing) {
    _followSequence.Kill();
    // The gap is now measured from a different car, so taking over the removed one keeps this car
    // where it is.
    _car.DistanceFromPreviousCar += removedSpacing;
    if (IsConsuming()) {
        // The target shifts by the same amount, so the flight still ends at the same place and
        // time.
        _consumeSpacingTarget += removedSpacing;
        CloseGap();
    } else {
        Settle(targetSpacing);
    }
}

void SpeedboostCar::Settle(float spacing) {
    // The spacing is held until the tween completes, and only then handed back.
    OnSpacingTaken(true);
    _car.TweenSpacing(spacing, FollowHoldDuration).Ease(Ease::InOutSine).OnComplete(&_car, [this] {
        OnSpacingTaken(false);
    });
}

} // namespace Corvel
