#pragma once

#include "core/assets/AssetLease.h"
#include "core/async/AsyncBehaviour.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/math/Polygon.h"
#include "engine/tween/Tween.h"
#include "gameplay/arena/train/IEnemyTrain.h"
#include "utils/pooling/IPool.h"

namespace Corvel {

class GameplayShadowView;
class ParticleSystem;
class PlayerVfxInstanceView;
class SkinView;
class SkinViewConfig;

/// How a train's owner moves in this frame.
struct TrainSpeedSnapshot {
    bool HasSpeed = false;
    bool HasSpeedAboveStartThreshold = false;
    bool HasSpeedAboveEndThreshold = false;
    bool IsAtEdge = false;
    bool IsStoppedAtEdge = false;
};

/// How a car leans into a turn.
struct TrainCarTiltConfig {
    static constexpr float DefaultTiltTurnRateForMax = 360.f;

    bool Enabled = false;
    float MaxOffsetX = 0.f;
    float MaxOffsetY = 0.f;
    float MaxRotationY = 0.f;
    /// The degrees a second that give the whole lean.
    float TurnRateForMax = DefaultTiltTurnRateForMax;
    float ActivationDelay = 0.f;
};

/// What a car's template is made of.
struct TrainCarParts {
    /// Takes every hop and lean, so that the car's own node has only its place and heading.
    Handle<Node> AnimatedContainer;
    /// Where the character stands, below the container.
    Handle<Node> SkinMount;
    /// Its up axis is the way that the car goes.
    Handle<Node> Heading;
    Handle<GameplayShadowView> Shadow;
    Handle<ParticleSystem> Trail;
    /// Plays when the car appears, and when it vanishes.
    Handle<PlayerVfxInstanceView> Vfx;
};

/// A defeated player in its killer's train. The train says where it goes; the car decides how it looks on the way.
class EnemyTrainCar : public AsyncBehaviour, public IPoolable {
public:
    /// A bending car keeps this far from an opponent.
    static constexpr float BendingRadius = 2.f;
    /// Farther than any part of a car's character reaches from its feet, even at the top of a hop. Beyond it, what
    /// only shows is left alone until a camera could see the car.
    static constexpr float CharacterReach = 8.f;

    explicit EnemyTrainCar(TrainCarParts parts) : _parts(std::move(parts)) {}

    std::string PoolVariant;

    // Life and motion: EnemyTrainCar.cpp
    /// Builds the character. The car is hidden until `OnShow`.
    Task<> Init(EnemyTrainData data, Handle<IPlayer> owner, float distanceFromPreviousCar, CancellationToken token);
    void CleanUp() override;

    const Handle<IPlayer>& OwnerPlayer() const { return _ownerPlayer; }
    Handle<IEnemyTrain> Train() const;
    bool IsLocalOwner() const;
    const EnemyTrainData& Data() const { return _data; }
    const Handle<SkinView>& GetSkinView() const { return _skinView; }
    Vector3 Position() const;

    void SetActive(bool active);
    void Hide() { SetActive(false); }
    /// Hides the character and its shadow, while the car's effects play on.
    void SetBodyActive(bool active) const;
    void SetTrailEnabled(bool enabled);
    void ShowTrail() { _shouldTrailBeVisible = _trailEnabled; }
    void HideTrail() { _shouldTrailBeVisible = false; }
    void SetSkinAnimatorEnabled(bool isEnabled) const;
    void SetTiltConfig(const TrainCarTiltConfig& config);

    /// `parentIsWorld`: the car's parent and all above it are at rest, so that a place in the world is one in the
    /// parent.
    void MoveTowards(Vector3 targetPosition, Vector3 previousCar, bool parentIsWorld);
    virtual void UpdateSpeed(const TrainSpeedSnapshot& /*snapshot*/) {}
    virtual void UpdateBending(Vector3 previousCar, PointSpan enemies);
    /// Replaces the change of spacing that is under way.
    virtual Tween TweenSpacing(float targetSpacing, float duration);
    virtual float GetLocomotionSpacing(float baselineSpacing) const { return baselineSpacing; }

    // Reactions: EnemyTrainCar.reactions.cpp
    virtual Task<> OnShow(bool isOnlyCar, CancellationToken token);
    virtual void OnEnemyAdded(int index, int totalElements) { PlayPunch(index, totalElements); }
    virtual void OnRevive(int index, int totalElements) { PlayPunch(index, totalElements); }
    virtual void OnOwnerDeath() { Hide(); }
    virtual void OnPump() {}
    virtual void OnZoneClosingMedium() {}
    virtual void OnZoneClosingBig() {}
    virtual void PlayCheerleadingSequence(float startDelay);
    /// Waits its turn: it does not interrupt a cheer or another pulse.
    virtual void PlayPumpPulseAnimation(float startDelay);
    virtual void PlayPumpFinishAnimation(float startDelay);
    void DoStealPunchEffect(float scaleAmount, float forwardAmount, float duration, AnimationCurve shapeCurve);
    void PlayHideEffect();

    /// For the local player's cars only.
    void PlaySpawnVfx() const;
    void SkipSpawnVfx() { _skipSpawnVfx = true; }
    void SkipShowAnimation() { _skipShowAnimation = true; }

protected:
    void OnDispose() override;
    virtual void UpdateTilt(float currentZRotation);

    const TrainCarParts& Parts() const { return _parts; }
    /// Follows the turn since the last frame, and answers the lean that it calls for, from -1 to 1.
    float AdvanceTiltSignal(float currentZRotation);
    void KillGapTween() const { _gapTween.Kill(); }
    bool SkipsShowAnimation() const { return _skipShowAnimation; }
    /// Shows the car and its character at rest.
    void ShowAtOnce();
    /// Ends what the container was doing, and answers an empty sequence that puts it back at rest when it ends.
    Tween BeginContainerAnimation();

private:
    using CheerBuilder = void (*)(const Tween& sequence, Node& container);

    Task<> InitSkin(CancellationToken token);
    void BuildSkinView(const SkinViewConfig& config);
    void RemoveSkin();
    void SetSkinShown(bool isShown) const;
    void SetTrailActive(bool active);
    float ZRotation() const;

    void ResetAnimatedContainer();
    void OnContainerAnimationFinished();
    Tween CreateShowSequence(bool isOnlyCar);
    void PlayPunch(int index, int totalElements);
    void PlayCheer(CheerBuilder build, float startDelay);
    void PlayVfx() const;

    TrainCarParts _parts;
    EnemyTrainData _data;
    AssetLease<SkinViewConfig> _skinLease;
    Handle<SkinView> _skinView;

    Tween _gapTween;
    Tween _containerAnimation;
    /// The container's animation, when that is a cheer or a dance.
    Tween _cheerSequence;

    // What a car's every frame reads lies from here on, at the end, where the kinds of car put their own beside it, in
    // as few cache lines as it fills: a crowded arena's frame finds little of it still cached from the last.
public:
    /// Its place in the train, from the front.
    alignas(64) int Index = 0;
    /// Along the train's path.
    float DistanceFromPreviousCar = 0.f;

private:
    Handle<IPlayer> _ownerPlayer;
    TrainCarTiltConfig _tilt;
    float _tiltActivationTime = 0.f;
    float _tiltSignal = 0.f;
    float _lastZRotation = 0.f;
    float _bendingLateralOffset = 0.f;
    float _bendingSide = 1.f;
    bool _trailEnabled = true;
    bool _shouldTrailBeVisible = false;
    /// Mirrors the trail's node, which only the car switches.
    bool _isTrailActive = false;
    bool _skipShowAnimation = false;
    bool _skipSpawnVfx = false;
};

} // namespace Corvel
