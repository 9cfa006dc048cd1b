/*
 * Turns the movement of a train's owner into an animated car's pose and its gap to the car in
 * front. `UpdateSpeed` lets `UpdatePhase` choose a phase, moves the "Speed" signal toward that
 * phase's goal, then retargets the gap unless something else drives it. A stop also runs on timers
 * in `StopAsync`, so the phase is shared between that coroutine and the per-frame calls.
 * `_targetSpacing` holds the gap last asked for, and a new gap is animated only when it differs.
 */
#include "gameplay/arena/train/cars/BotTrainAnimationsTrainCar.h"

#include "engine/animation/Animator.h"
#include "engine/runtime/Time.h"

#include <cmath>

namespace Corvel {

namespace {

constexpr float AccelerationSpacingMultiplier = 1.4f;
/// Every car but the first hangs on for this long before it drops back.
constexpr float AccelerationSpreadDelay = 0.5f;
constexpr float StopSpacingMultiplier = 0.2f;
constexpr float StopHoldDuration = 0.4f;
constexpr float CarsPerHalving = 10.f;

/// How long the pose and the spacing take to reach those of a phase.
float TransitionSeconds(LocomotionPhase phase) {
    switch (phase) {
    case LocomotionPhase::Accel:
    case LocomotionPhase::AccelReturn:
        return 1.5f;
    case LocomotionPhase::Stop:
        return 0.15f;
    case LocomotionPhase::StopReturn:
        return 0.4f;
    default:
        return 0.2f;
    }
}

} // namespace

// Hands the lean to the animator as a parameter, where the base class moves the container itself.
void BotTrainAnimationsTrainCar::UpdateTilt(float currentZRotation) {
    _animated.Animation->SetFloat("Tilt", AdvanceTiltSignal(currentZRotation));
}

void BotTrainAnimationsTrainCar::SendSpeed() {
    if (_speedSignal != _lastSentSpeed) {
        _lastSentSpeed = _speedSignal;
        _animated.Animation->SetFloat("Speed", _speedSignal);
    }
}

void BotTrainAnimationsTrainCar::UpdateBending(Vector3 previousCar, PointSpan enemies) {
    // A dying car is not pushed sideways round opponents.
    if (_activeExclusiveAnimation != ExclusiveAnimation::Death) {
        EnemyTrainCar::UpdateBending(previousCar, enemies);
    }
}

void BotTrainAnimationsTrainCar::UpdateSpeed(const TrainSpeedSnapshot& snapshot) {
    UpdatePhase(snapshot);

    // The signal runs from -1 (stop) through 0 (rest) to 1 (acceleration). Cars beyond the
    // animation cap never aim for -1.
    float goal = _locomotionPhase == LocomotionPhase::Accel ? 1.f : 0.f;
    if (_locomotionPhase == LocomotionPhase::Stop && IsWithinAnimationCap()) {
        goal = -1.f;
    }
    // The phase's time is that of one whole unit: 0 to 1 takes 1.5 s in `Accel`, while a stop from
    // full speed, 1 to -1, takes 2 * 0.15 = 0.3 s.
    _speedSignal = Math::MoveTowards(_speedSignal, goal, Time::Delta() / TransitionSeconds(_locomotionPhase));
    SendSpeed();

    if (_cachedTrain && !_isSpacingOwned && _runningPumps == 0) {
        UpdateSpacing(*_cachedTrain);
    }
}

// The phase

bool BotTrainAnimationsTrainCar::IsStopping() const {
    return _locomotionPhase == LocomotionPhase::Stop || _locomotionPhase == LocomotionPhase::StopReturn;
}

void BotTrainAnimationsTrainCar::UpdatePhase(const TrainSpeedSnapshot& snapshot) {
    // Read before the next line can clear it: an owner may leave the edge and pick up speed in one
    // frame, and that acceleration still counts as one out of a stop.
    const bool hasStoppedAtEdge = _stopPlayedForCurrentEdge;
    // Stays set until the owner leaves the edge, so that each visit to an edge plays one stop at
    // most.
    _stopPlayedForCurrentEdge &= snapshot.IsAtEdge;

    // The owner set off before the stop was over. `Idle` lets `UpdateAcceleration` below start an
    // acceleration in this same call.
    if (IsStopping() && !snapshot.IsStoppedAtEdge) {
        _accelFromInterruptedStop = true;
        _locomotionPhase = LocomotionPhase::Idle;
    } else if (!IsStopping() && snapshot.IsStoppedAtEdge && IsWithinAnimationCap() && !_stopPlayedForCurrentEdge) {
        _stopPlayedForCurrentEdge = true;
        _accelFromInterruptedStop = false;
        _locomotionPhase = LocomotionPhase::Stop;
        StopAsync(GetAnimationToken()).Forget();
    }
    if (!IsStopping()) {
        UpdateAcceleration(snapshot, hasStoppedAtEdge);
    }
}

void BotTrainAnimationsTrainCar::UpdateAcceleration(const TrainSpeedSnapshot& snapshot, bool hasStoppedAtEdge) {
    // Two thresholds keep a speed that wavers round one value from toggling the phase: the start
    // one counts from `Idle`, the end one once the car is accelerating or returning.
    const bool accelerates = _locomotionPhase == LocomotionPhase::Idle
                                 ? snapshot.HasSpeedAboveStartThreshold && !snapshot.IsStoppedAtEdge
                                 : snapshot.HasSpeedAboveEndThreshold;
    if (accelerates) {
        _locomotionPhase = LocomotionPhase::Accel;
        _accelFromInterruptedStop |= hasStoppedAtEdge;
    } else if (_locomotionPhase == LocomotionPhase::Accel) {
        _locomotionPhase = LocomotionPhase::AccelReturn;
    } else if (_locomotionPhase == LocomotionPhase::AccelReturn && !snapshot.HasSpeed) {
        // Only an owner with no speed left brings the car back to `Idle`. Until then, rising above
        // the end threshold resumes `Accel`.
        _locomotionPhase = LocomotionPhase::Idle;
        _accelFromInterruptedStop = false;
    }
}

Task<> BotTrainAnimationsTrainCar::StopAsync(CancellationToken token) {
    // An owner that moves on meanwhile ends the stop in `UpdatePhase`.
    co_await Delay(Stagger(Index) + StopHoldDuration, token);
    if (!IsStopping()) {
        co_return;
    }
    _locomotionPhase = LocomotionPhase::StopReturn;
    // As long as the signal needs from -1 to 0 in this phase, so the pose is at rest when `Idle`
    // begins.
    co_await Delay(TransitionSeconds(LocomotionPhase::StopReturn), token);
    if (_locomotionPhase == LocomotionPhase::StopReturn) {
        _locomotionPhase = LocomotionPhase::Idle;
    }
}

// The spacing

float BotTrainAnimationsTrainCar::GetIndexedSpacing(float baseline, float multiplier) const {
    // The effect fades toward the tail, by half every ten cars. With a baseline of 1 and a
    // multiplier of 0.2, car 0 gets 0.2, car 10 gets 0.6 and car 20 gets 0.8. Beyond the cap the
    // share is 0, which leaves the baseline.
    const float share = IsWithinAnimationCap() ? std::exp2(-static_cast<float>(Index) / CarsPerHalving) : 0.f;
    return Math::Lerp(baseline, baseline * multiplier, share);
}

float BotTrainAnimationsTrainCar::GetLocomotionSpacing(float baselineSpacing) const {
    if (_locomotionPhase == LocomotionPhase::Stop) {
        return GetIndexedSpacing(baselineSpacing, StopSpacingMultiplier);
    }
    return baselineSpacing * (_locomotionPhase == LocomotionPhase::Accel ? AccelerationSpacingMultiplier : 1.f);
}

Tween BotTrainAnimationsTrainCar::TweenSpacing(float targetSpacing, float duration) {
    // Noted for callers from outside the locomotion too, so that `UpdateSpacing` compares with the
    // gap really under way.
    _targetSpacing = targetSpacing;
    return EnemyTrainCar::TweenSpacing(targetSpacing, duration);
}

void BotTrainAnimationsTrainCar::SetSpacingAnimationOwned(bool isOwned) {
    // A locomotion move still waiting out its delay must not start a tween over the new owner's.
    if (isOwned) {
        _movementWatcher.ClearTokenSource();
    }
    _isSpacingOwned = isOwned;
}

void BotTrainAnimationsTrainCar::UpdateSpacing(const IEnemyTrain& train) {
    const float target = GetLocomotionSpacing(train.DistanceBetweenCars());
    if (Math::Approximately(target, _targetSpacing)) {
        return;
    }
    // The new move may wait before it tweens, and the old tween would go on changing the gap
    // meanwhile.
    KillGapTween();
    // The ease and the delay both read the old `_targetSpacing`, so it is replaced only after
    // them.
    const Ease ease = SpacingEase(target, train.DistanceBetweenCars());
    const float delay = PrepareSpacingMove(train, target);
    _targetSpacing = target;
    AnimateSpacing(target, delay, TransitionSeconds(_locomotionPhase), ease, _movementWatcher.InitTokenSource())
        .Forget();
}

Ease BotTrainAnimationsTrainCar::SpacingEase(float target, float baseline) const {
    if (_locomotionPhase == LocomotionPhase::Stop) {
        return Ease::OutCubic;
    }
    if (_accelFromInterruptedStop) {
        return Ease::Linear;
    }
    if (target > baseline) {
        return Ease::OutSine;
    }
    // Back to the baseline: a spread gap closes smoothly, while a squeezed one springs open a
    // little past its target.
    const bool wasSpread = _targetSpacing > baseline;
    return wasSpread ? Ease::InOutSine : Ease::OutBack;
}

float BotTrainAnimationsTrainCar::PrepareSpacingMove(const IEnemyTrain& train, float target) {
    if (_accelFromInterruptedStop) {
        return 0.f;
    }
    if (target <= train.DistanceBetweenCars()) {
        // Cars closing up start one after another; a gap that opens again does so at once.
        return DistanceFromPreviousCar > target ? Stagger(Index) : 0.f;
    }
    const int index = train.IndexOf(this);
    // The first car has nobody to hang back from, and the slot ahead may be empty.
    if (index < 1 || !train.Cars()[index - 1]) {
        return 0.f;
    }
    // From where the car really is, which in a bend is nearer. One that has only just joined may be anywhere.
    const float straight = Distance(Position(), train.Cars()[index - 1]->Position());
    DistanceFromPreviousCar = _targetSpacing == NoTarget ? DistanceFromPreviousCar : std::min(straight, target);
    return AccelerationSpreadDelay;
}

Task<> BotTrainAnimationsTrainCar::AnimateSpacing(float target, float delay, float duration, Ease ease,
                                                  CancellationToken token) {
    if (delay > 0.f) {
        co_await Delay(delay, token);
    }
    TweenSpacing(target, duration).Ease(ease);
}

} // namespace Corvel
