#pragma once

#include "core/async/AsyncWatcher.h"
#include "gameplay/arena/train/cars/EnemyTrainCar.h"

#include <limits>

namespace Corvel {

class Animator;
struct AnimationEvent;
struct AnimatorController;

enum class LocomotionPhase : uint8_t { Idle, Accel, AccelReturn, Stop, StopReturn };

/// A reaction that holds a car while it plays. None gives way to one of a lower value.
enum class ExclusiveAnimation : uint8_t {
    None = 0,
    ZoneMedium = 10,
    SpawnExisting = 20,
    ZoneBig = 30,
    Spawn = 35,
    Pump = 40,
    Revive = 50,
    Consume = 55,
    Death = 60,
};

/// What an animated car's template has beyond a plain one's.
struct AnimatedCarParts {
    Handle<Animator> Animation;
    Handle<PlayerVfxInstanceView> ReviveVfx;
};

/// A car that lives: it hops along, spreads out and bunches up with its owner's speed, and reacts to what its owner
/// does, a little later than the car before it.
class BotTrainAnimationsTrainCar : public EnemyTrainCar {
public:
    /// The clips, for a template whose character stands on that node below the animator.
    static AnimatorController CreateController(const std::string& body);
    /// The clip event at the end of an exclusive animation; its value is the animation.
    static constexpr const char* FinishedEvent = "ExclusiveFinished";

    BotTrainAnimationsTrainCar(TrainCarParts parts, AnimatedCarParts animated)
        : EnemyTrainCar(std::move(parts)), _animated(std::move(animated)) {}

    ExclusiveAnimation ActiveAnimation() const { return _activeExclusiveAnimation; }

    // Reactions: BotTrainAnimationsTrainCar.cpp
    void CleanUp() override;
    Task<> OnShow(bool isOnlyCar, CancellationToken token) override;
    void OnEnemyAdded(int index, int totalElements) override;
    void OnRevive(int index, int totalElements) override;
    void OnOwnerDeath() override;
    void OnPump() override;
    void OnZoneClosingMedium() override;
    void OnZoneClosingBig() override;
    void PlayCheerleadingSequence(float /*startDelay*/) override {}
    void PlayPumpPulseAnimation(float /*startDelay*/) override {}
    void PlayPumpFinishAnimation(float startDelay) override;

    // Speed and spacing: BotTrainAnimationsTrainCar.locomotion.cpp
    void UpdateSpeed(const TrainSpeedSnapshot& snapshot) override;
    void UpdateBending(Vector3 previousCar, PointSpan enemies) override;
    Tween TweenSpacing(float targetSpacing, float duration) override;
    float GetLocomotionSpacing(float baselineSpacing) const override;

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDispose() override;
    void UpdateTilt(float currentZRotation) override;

    /// Answers whether the reaction started, once the delay is over.
    Task<bool> TryPlayExclusiveAnimation(ExclusiveAnimation animation, float delay = 0.f);
    /// Every reaction's clip but the death's ends in this.
    virtual void OnExclusiveFinished(ExclusiveAnimation animation);
    /// While somebody else moves the car along the train, its speed leaves the spacing alone.
    void SetSpacingAnimationOwned(bool isOwned);

private:
    static constexpr float AnimationStaggerDelay = 0.05f;
    /// The cars behind this one neither stop nor squeeze.
    static constexpr int LastAnimatedIndex = 10;
    static constexpr float NoTarget = -1.f;
    static constexpr float NotSent = std::numeric_limits<float>::lowest();

    static float Stagger(int cars) { return static_cast<float>(cars) * AnimationStaggerDelay; }
    /// Sends the speed signal when it changed since it was last sent: most cars go on at the speed they had, and the
    /// animator's parameters are where a crowded frame would otherwise read them only to write what they hold.
    void SendSpeed();
    bool IsWithinAnimationCap() const { return Index <= LastAnimatedIndex; }
    CancellationToken GetAnimationToken();

    void OnClipEvent(const AnimationEvent& event);
    void FireAnimator(ExclusiveAnimation animation) const;
    Task<> DieAsync();
    Task<> PumpAsync();

    bool IsStopping() const;
    void UpdatePhase(const TrainSpeedSnapshot& snapshot);
    void UpdateAcceleration(const TrainSpeedSnapshot& snapshot, bool hasStoppedAtEdge);
    Task<> StopAsync(CancellationToken token);
    void UpdateSpacing(const IEnemyTrain& train);
    Ease SpacingEase(float target, float baseline) const;
    /// Answers how long the car waits before it moves.
    float PrepareSpacingMove(const IEnemyTrain& train, float target);
    Task<> AnimateSpacing(float target, float delay, float duration, Ease ease, CancellationToken token);
    /// The multiplier's effect halves every ten cars.
    float GetIndexedSpacing(float baseline, float multiplier) const;

    // First what a frame reads, beside the car's own (see EnemyTrainCar), the small ones first in what the car leaves
    // of its last word: with the animator they fill the car's second hot line and no more.
    ExclusiveAnimation _activeExclusiveAnimation = ExclusiveAnimation::None;
    LocomotionPhase _locomotionPhase = LocomotionPhase::Idle;
    bool _isSpacingOwned = false;
    bool _stopPlayedForCurrentEdge = false;
    bool _accelFromInterruptedStop = false;
    /// -1 while stopping, 1 while speeding.
    float _speedSignal = 0.f;
    /// What the animator was last sent, or `NotSent`.
    float _lastSentSpeed = NotSent;
    float _targetSpacing = NoTarget;
    /// Each holds the spacing until it ends, however that is.
    int _runningPumps = 0;
    /// Its owner's train, from when it was shown: what its spacing follows.
    Handle<IEnemyTrain> _cachedTrain;
    AnimatedCarParts _animated;
    AsyncWatcher _animationWatcher;
    AsyncWatcher _movementWatcher;
};

} // namespace Corvel
