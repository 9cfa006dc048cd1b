/*
 * Turns what happens to a car's owner into reactions, of which one holds the car at a time. The
 * hooks hand an ExclusiveAnimation to TryPlayExclusiveAnimation, some with a delay that depends on
 * the car's place. It compares values and sets the animator's parameters, and the event at the
 * clip's end frees the car again. Waiting reactions use the token of one watcher and spacing moves
 * have another, so either can be dropped alone.
 */
#include "gameplay/arena/train/cars/BotTrainAnimationsTrainCar.h"

#include "engine/animation/Animator.h"
#include "engine/math/Random.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "utils/ScopeExit.h"

namespace Corvel {

namespace {

constexpr float DeathVfxDelay = 0.1f;
constexpr float DeathHideDelay = 0.5f;
constexpr float PumpSpacingDuration = 0.2f;
constexpr float PumpCompressSpacingMultiplier = 0.3f;

} // namespace

// Its life

void BotTrainAnimationsTrainCar::OnWake() {
    _animated.Animation->EventReached.Subscribe(this, &BotTrainAnimationsTrainCar::OnClipEvent);
}

void BotTrainAnimationsTrainCar::OnEnable() {
    // A random offset into the gait's cycle keeps the cars from hopping in step.
    _animated.Animation->SetFloat("MoveCycleOffset", Random::Cosmetic().Value());
}

void BotTrainAnimationsTrainCar::OnDisable() {
    // The animator forgets its clip, whose end would have let go of the car, and its parameters.
    _activeExclusiveAnimation = ExclusiveAnimation::None;
    _lastSentSpeed = NotSent;
}

void BotTrainAnimationsTrainCar::OnDispose() {
    _animationWatcher.Dispose();
    _movementWatcher.Dispose();
    EnemyTrainCar::OnDispose();
}

void BotTrainAnimationsTrainCar::CleanUp() {
    _animationWatcher.ClearTokenSource();
    _movementWatcher.ClearTokenSource();
    // The count of running pumps is not reset along with these: each pump lowers it when it ends,
    // so a reset would take it below zero.
    _activeExclusiveAnimation = ExclusiveAnimation::None;
    _locomotionPhase = LocomotionPhase::Idle;
    _speedSignal = 0.f;
    _targetSpacing = NoTarget;
    _isSpacingOwned = false;
    _cachedTrain.Reset();
    _stopPlayedForCurrentEdge = false;
    _accelFromInterruptedStop = false;
    _animated.Animation->Rebind();
    _lastSentSpeed = NotSent;
    // A revive burst must not play on in the pool, nor show on the car's next train.
    _animated.ReviveVfx->Stop();
    EnemyTrainCar::CleanUp();
}

// Playing a reaction

CancellationToken BotTrainAnimationsTrainCar::GetAnimationToken() {
    return _animationWatcher.IsInitialized() ? _animationWatcher.Token() : _animationWatcher.InitTokenSource();
}

Task<bool> BotTrainAnimationsTrainCar::TryPlayExclusiveAnimation(ExclusiveAnimation animation, float delay) {
    // Without a delay there is no wait, or a new car would show at full size for a frame before it grows.
    if (delay > 0.f) {
        co_await Delay(delay, GetAnimationToken());
    }
    // Compared after the wait, with whatever holds the car by then: a ZoneMedium (10) that falls
    // due during a Pump (40) is refused, while one of equal value plays again.
    if (animation < _activeExclusiveAnimation) {
        co_return false;
    }
    _activeExclusiveAnimation = animation;
    FireAnimator(animation);
    co_return true;
}

void BotTrainAnimationsTrainCar::FireAnimator(ExclusiveAnimation animation) const {
    Animator& animator = *_animated.Animation;
    switch (animation) {
    case ExclusiveAnimation::None:
        return animator.SetTrigger("ResetToMove");
    case ExclusiveAnimation::ZoneMedium:
        return animator.SetTrigger("ZoneClosing_Medium");
    case ExclusiveAnimation::SpawnExisting:
        return animator.SetTrigger("SpawnExisting");
    case ExclusiveAnimation::ZoneBig:
        return animator.SetTrigger("ZoneClosing_Big");
    case ExclusiveAnimation::Pump:
        return animator.SetTrigger(IsWithinAnimationCap() ? "TowerActivated" : "TowerActivated_NoStop");
    case ExclusiveAnimation::Revive:
        animator.SetBool("IsDead", false);
        // Has to be on when the trigger is taken: Revive and Spawn share that trigger, and this
        // flag tells them apart.
        animator.SetBool("IsReviving", true);
        return animator.SetTrigger("Spawn");
    case ExclusiveAnimation::Spawn:
        return animator.SetTrigger("Spawn");
    case ExclusiveAnimation::Consume:
        return animator.SetBool("IsConsumed", true);
    case ExclusiveAnimation::Death:
        return animator.SetBool("IsDead", true);
    }
}

void BotTrainAnimationsTrainCar::OnClipEvent(const AnimationEvent& event) {
    if (event.name == FinishedEvent) {
        OnExclusiveFinished(static_cast<ExclusiveAnimation>(Math::RoundToInt(event.value)));
    }
}

// The end of a clip whose reaction has been replaced must not free the car, so the values have to
// match. Death reports no end and keeps its hold until a revive, a disable or CleanUp resets it.
void BotTrainAnimationsTrainCar::OnExclusiveFinished(ExclusiveAnimation animation) {
    if (animation == _activeExclusiveAnimation) {
        _animated.Animation->SetBool("IsConsumed", false);
        _animated.Animation->SetBool("IsReviving", false);
        _activeExclusiveAnimation = ExclusiveAnimation::None;
    }
}

// The reactions

Task<> BotTrainAnimationsTrainCar::OnShow(bool /*isOnlyCar*/, CancellationToken /*token*/) {
    _cachedTrain = Train();
    ShowAtOnce();
    TryPlayExclusiveAnimation(SkipsShowAnimation() ? ExclusiveAnimation::None : ExclusiveAnimation::Spawn).Forget();
    return {};
}

void BotTrainAnimationsTrainCar::OnEnemyAdded(int index, int totalElements) {
    const bool isAhead = index < totalElements - 1;
    if (!IsLocalOwner() || !isAhead || OwnerPlayer()->IsPumping() ||
        _activeExclusiveAnimation >= ExclusiveAnimation::SpawnExisting) {
        return;
    }
    _animationWatcher.InitTokenSource();
    // Claimed before the wait, so a ZoneMedium falling due meanwhile is refused, and another added
    // car does not start the wave over.
    _activeExclusiveAnimation = ExclusiveAnimation::SpawnExisting;
    _animated.Animation->ResetTrigger("ZoneClosing_Medium");
    FireAnimator(ExclusiveAnimation::None);
    // The wave runs from the new car toward the front: of 5 cars, index 3 waits 0.05 s and index 0
    // waits 0.2 s.
    TryPlayExclusiveAnimation(ExclusiveAnimation::SpawnExisting, Stagger(totalElements - index - 1)).Forget();
}

void BotTrainAnimationsTrainCar::OnRevive(int /*index*/, int /*totalElements*/) {
    if (!IsLocalOwner()) {
        return;
    }
    // DieAsync waits on this source, so it goes first, or a late Hide could follow the revival.
    // The active value is then reset because Revive (50) would be refused while Death (60) holds.
    _animationWatcher.ClearTokenSource();
    _activeExclusiveAnimation = ExclusiveAnimation::None;
    TryPlayExclusiveAnimation(ExclusiveAnimation::Revive).Forget();
    _animated.ReviveVfx->Play();
}

void BotTrainAnimationsTrainCar::OnOwnerDeath() {
    if (IsLocalOwner() && OwnerPlayer()->IsDead()) {
        DieAsync().Forget();
    } else {
        EnemyTrainCar::OnOwnerDeath();
    }
}

Task<> BotTrainAnimationsTrainCar::DieAsync() {
    const CancellationToken token = GetAnimationToken();
    // The answer can be ignored, as no value is above Death's. The car at index 4 starts at 0.2 s,
    // shows its effect at 0.3 s and hides at 0.7 s.
    co_await TryPlayExclusiveAnimation(ExclusiveAnimation::Death, Stagger(Index));
    co_await Delay(DeathVfxDelay, token);
    Parts().Vfx->Play();
    co_await Delay(DeathHideDelay - DeathVfxDelay, token);
    Hide();
}

void BotTrainAnimationsTrainCar::OnZoneClosingMedium() {
    if (IsLocalOwner()) {
        TryPlayExclusiveAnimation(ExclusiveAnimation::ZoneMedium, Stagger(Index + 1)).Forget();
    }
}

void BotTrainAnimationsTrainCar::OnZoneClosingBig() {
    if (IsLocalOwner() && _activeExclusiveAnimation <= ExclusiveAnimation::ZoneBig) {
        // Claimed ahead of the delay to keep lower reactions out. A Spawn or Pump may still take
        // the car meanwhile, and this hop is then refused when it falls due.
        _activeExclusiveAnimation = ExclusiveAnimation::ZoneBig;
        TryPlayExclusiveAnimation(ExclusiveAnimation::ZoneBig, Stagger(Index + 1)).Forget();
    }
}

void BotTrainAnimationsTrainCar::OnPump() {
    _movementWatcher.ClearTokenSource();
    // The squeeze replaces any move at whose end the spacing was to be given back.
    _isSpacingOwned = false;
    PumpAsync().Forget();
}

Task<> BotTrainAnimationsTrainCar::PumpAsync() {
    // A count rather than a flag, since pumps may overlap and the first to end must not release
    // the spacing for the other. The guard also covers a refused start.
    ++_runningPumps;
    const ScopeExit release([this] {
        --_runningPumps;
        // Whatever the spacing is by now, the next frame takes it to where it belongs.
        _targetSpacing = NoTarget;
    });
    const CancellationToken token = GetAnimationToken();
    const bool hasStarted = co_await TryPlayExclusiveAnimation(ExclusiveAnimation::Pump, Stagger(Index));
    // The train is looked up only now, as the car may have lost it during the staggered wait.
    if (!hasStarted || !Train()) {
        co_return;
    }
    const float baseline = Train()->DistanceBetweenCars();
    TweenSpacing(GetIndexedSpacing(baseline, PumpCompressSpacingMultiplier), PumpSpacingDuration);
    // The tween is not awaited; a wait of the same length lets the squeeze finish before the
    // spacing widens again.
    co_await Delay(PumpSpacingDuration, token);
    TweenSpacing(baseline, PumpSpacingDuration);
    co_await Delay(PumpSpacingDuration, token);
}

void BotTrainAnimationsTrainCar::PlayPumpFinishAnimation(float /*startDelay*/) {
    // Lowers the hold from 40 to 30, or the closing hop would be refused. A Revive, Consume or
    // Death keeps its value and still wins.
    if (_activeExclusiveAnimation == ExclusiveAnimation::Pump) {
        _activeExclusiveAnimation = ExclusiveAnimation::ZoneBig;
    }
    TryPlayExclusiveAnimation(ExclusiveAnimation::ZoneBig, Stagger(Index)).Forget();
}

} // namespace Corvel
