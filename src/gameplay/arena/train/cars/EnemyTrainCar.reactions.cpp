/*
 * Moves a car's inner container from code for the appearing pop, the punches and the cheers. Each
 * of these starts through BeginContainerAnimation, so one sequence at a time owns the container,
 * and a new one first cancels the old and returns the container to rest. A killed sequence goes
 * through the same return to rest, which lets an animation assume zero position, zero rotation and
 * unit scale at its start.
 */
#include "gameplay/arena/train/cars/EnemyTrainCar.h"

#include "engine/scene/Node.h"
#include "gameplay/arena/train/cars/TrainCarCheerAnimationBuilder.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"

namespace Corvel {

namespace {

constexpr float ShowDelay = 0.2f;
// From the end of that delay.
constexpr float SkinActivationTime = 0.06f;
constexpr float ShowTrailDelay = 0.2f;

// A punch runs as a wave from the tail to the head.
constexpr float PunchDelay = 0.25f;
// With five cars, index 3 waits 0.25 + 2 * 0.1 = 0.45 s and index 0 waits 0.75 s.
constexpr float PunchDelayPerCar = 0.1f;

} // namespace

// The container

Tween EnemyTrainCar::BeginContainerAnimation() {
    ResetAnimatedContainer();
    _containerAnimation = Tween::Sequence().Target(*_parts.AnimatedContainer).Link(Owner());
    return _containerAnimation.OnKill(this, [this] { OnContainerAnimationFinished(); });
}

void EnemyTrainCar::ResetAnimatedContainer() {
    // The field is emptied before the kill, because the kill handler comes back into this method
    // and must find nothing left to kill.
    std::exchange(_containerAnimation, {}).Kill();
    Node& container = *_parts.AnimatedContainer;
    container.SetLocalPosition({});
    container.SetLocalRotation({});
    container.SetLocalScale(1.f);
}

void EnemyTrainCar::OnContainerAnimationFinished() {
    // The kill can arrive while the car is being torn down, when these parts may already be gone.
    if (!_parts.AnimatedContainer || !_parts.Shadow) {
        return;
    }
    _containerAnimation = {};
    ResetAnimatedContainer();
    // Tilting restarts from the current heading, so the turn made during the animation does not
    // count as one sudden tilt.
    _tiltSignal = 0.f;
    _lastZRotation = ZRotation();
    // A show that is cut short has not got this far.
    SetSkinShown(true);
}

// Appearing and vanishing

void EnemyTrainCar::ShowAtOnce() {
    SetActive(true);
    ResetAnimatedContainer();
    SetSkinShown(true);
    SetSkinAnimatorEnabled(!_skipShowAnimation);
    ShowTrail();
}

Task<> EnemyTrainCar::OnShow(bool isOnlyCar, CancellationToken token) {
    if (_skipShowAnimation) {
        ShowAtOnce();
        return {};
    }
    SetActive(true);
    // The prepended delay shifts everything already inserted: the effect plays at 0.2 s, the skin
    // appears at 0.26 s and the trail at 0.4 s.
    return CreateShowSequence(isOnlyCar)
        .InsertCallback(0.f, this, [this] { PlayVfx(); })
        .InsertCallback(SkinActivationTime, this, [this] { SetSkinShown(true); })
        .InsertCallback(ShowTrailDelay, this, [this] { ShowTrail(); })
        .PrependInterval(ShowDelay)
        .Await(std::move(token));
}

Tween EnemyTrainCar::CreateShowSequence(bool isOnlyCar) {
    const Tween sequence = BeginContainerAnimation();
    Node& container = *_parts.AnimatedContainer;
    // The start pose is set at once, not by a tween, so the container already holds it during the
    // delay that OnShow prepends.
    container.SetLocalPosition({0.f, 0.f, -0.4f});
    container.SetLocalScale({0.5f, 0.5f, 1.4f});
    container.SetLocalEulerAngles({0.f, 0.f, -180.f});

    sequence.Append(Tween::LocalMoveZ(container, 0.f, 0.1f))
        .Append(Tween::Scale(container, {1.5f, 1.5f, 0.6f}, 0.15f))
        .Append(Tween::Scale(container, 1.f, 0.1f))
        .Insert(0.f, Tween::LocalRotate(container, Vector3(), 0.35f));
    // The three appended steps take 0.1 + 0.15 + 0.1 = 0.35 s, as long as the turn. A lone car
    // stops there; otherwise a second bounce starts at 0.35 s and lands at 0.95 s.
    if (isOnlyCar) {
        return sequence;
    }
    return sequence.Insert(0.35f, Tween::Scale(container, {1.6f, 1.6f, 0.9f}, 0.15f).Ease(Ease::OutCirc))
        .Insert(0.35f, Tween::LocalMoveZ(container, -0.4f, 0.3f))
        .Insert(0.5f, Tween::Scale(container, 1.f, 0.15f).Ease(Ease::OutCirc))
        .Insert(0.65f, Tween::LocalMoveZ(container, -0.7f, 0.1f).Ease(Ease::OutQuad))
        .Insert(0.75f, Tween::LocalMoveZ(container, 0.f, 0.2f).Ease(Ease::InQuad));
}

void EnemyTrainCar::PlayVfx() const {
    if (!_skipSpawnVfx) {
        _parts.Vfx->Play();
    }
}

void EnemyTrainCar::PlaySpawnVfx() const {
    if (IsLocalOwner()) {
        PlayVfx();
    }
}

void EnemyTrainCar::PlayHideEffect() {
    PlayVfx();
    ResetAnimatedContainer();
    // This has to come last: the reset, and the kill handler it may trigger, both put the scale
    // back to 1.
    _parts.AnimatedContainer->SetLocalScale(0.f);
}

// Punches and cheers

void EnemyTrainCar::PlayPunch(int index, int totalElements) {
    // The last car gets no punch. The cheer is tested before BeginContainerAnimation, which would
    // cancel it.
    if (index >= totalElements - 1 || _cheerSequence) {
        return;
    }
    Node& container = *_parts.AnimatedContainer;
    BeginContainerAnimation()
        .Append(Tween::LocalMoveZ(container, -1.4f, 0.3f))
        .Append(Tween::LocalMoveZ(container, -1.f, 0.15f).Ease(Ease::InBack))
        .Append(Tween::LocalMoveZ(container, 0.f, 0.15f).Ease(Ease::InQuad))
        .Insert(0.f, Tween::Scale(container, {1.3f, 1.3f, 0.8f}, 0.15f).Ease(Ease::OutElastic))
        .Insert(0.15f, Tween::Scale(container, 1.f, 0.15f).Ease(Ease::OutCirc))
        .PrependInterval(PunchDelay + static_cast<float>(totalElements - index) * PunchDelayPerCar);
}

void EnemyTrainCar::DoStealPunchEffect(float scaleAmount, float forwardAmount, float duration,
                                       AnimationCurve shapeCurve) {
    Node& container = *_parts.AnimatedContainer;
    // The curve gives the strength: at 0.5, a scaleAmount of 0.4 gives a scale of 1.2, and a
    // forwardAmount of 2 gives an offset of (0, -1, -1). The linear ease leaves the shape to the
    // curve alone.
    const auto show = [&container, scaleAmount, forwardAmount, curve = std::move(shapeCurve)](float time) {
        const float amount = curve.Evaluate(time);
        container.SetLocalScale(1.f + amount * scaleAmount);
        container.SetLocalPosition(Vector3(0.f, -1.f, -1.f) * (amount * forwardAmount));
    };
    BeginContainerAnimation().Append(Tween::Progress(&container, duration, show).Ease(Ease::Linear));
}

void EnemyTrainCar::PlayCheer(CheerBuilder build, float startDelay) {
    // The delay is prepended after the build, since the builders insert at absolute times and only
    // what is already in the sequence gets shifted.
    _cheerSequence = BeginContainerAnimation();
    build(_cheerSequence, *_parts.AnimatedContainer);
    _cheerSequence.PrependInterval(startDelay);
}

void EnemyTrainCar::PlayCheerleadingSequence(float startDelay) {
    PlayCheer(TrainCarCheerAnimationBuilder::BuildKillCheer, startDelay);
}

void EnemyTrainCar::PlayPumpPulseAnimation(float startDelay) {
    // A pulse gives way to a running cheer, while the kill cheer and the pump finish replace it.
    if (!_cheerSequence) {
        PlayCheer(TrainCarCheerAnimationBuilder::BuildPumpPulse, startDelay);
    }
}

void EnemyTrainCar::PlayPumpFinishAnimation(float startDelay) {
    PlayCheer(TrainCarCheerAnimationBuilder::BuildPumpFinish, startDelay);
}

} // namespace Corvel
