/*
 * Moves its node after a target, either in the physics step or after the updates, and pauses that
 * while a flight is under way. Each move picks an approach, adds the braking spring where it
 * applies, and then enforces locks and range. The spring is sampled in the physics step in both
 * modes, and stepped wherever the node is moved.
 */
#include "gameplay/hud/camera/FollowTarget.h"

#include "engine/math/Scalar.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/match/config/GameplayConfig.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

constexpr float SmoothRotationSeconds = 0.5f;

// A passed time of 0.2 starts 0.2 seconds in; one of -0.5 waits half a second.
void StartAt(const Tween& tween, float timePassed) {
    if (timePassed > 0.f) {
        tween.Seek(timePassed).Play();
    } else {
        tween.Delay(-timePassed);
    }
}

} // namespace

void FollowTarget::SetTarget(Handle<Node> target) {
    if (lerping) {
        _lerpTime = 0.f;
    }
    _target = std::move(target);
    ResetDampingState();
}

void FollowTarget::SetInstantly() {
    if (_target) {
        SetInstantly(_target->Position(), _target->Rotation());
    }
}

// Clears the spring, so that the jump leaves no old overshoot. Locks and range are not applied
// here.
void FollowTarget::SetInstantly(Vector3 targetPos, Quaternion targetRot) {
    ResetDampingState();
    Owner().SetPosition(targetPos + offset);
    if (followRotation) {
        Owner().SetEulerAngles(GoalAngles(targetRot));
    }
}

void FollowTarget::AnimateTo(float duration, float animationTimePassed, Ease ease) {
    if (!_target) {
        return;
    }
    // The flight is bound to this component and not to the node, so it is ended separately from
    // the node's own tweens.
    _flight.Kill();
    Tween::KillAll(Owner(), /*complete=*/true);
    _isAnimating = true;

    // The goal is read anew at each step, so a moving target is still met at the end.
    _flight = Tween::Progress(this, duration, [this, start = Owner().Position()](float progress) {
        if (_target) {
            Owner().SetPosition(Lerp(start, Goal(), progress));
        }
    });
    _flight.Ease(ease).OnComplete(this, [this] { _isAnimating = false; });
    StartAt(_flight, animationTimePassed);

    if (followRotation) {
        StartAt(Tween::Rotate(Owner(), GoalAngles(_target->Rotation()), duration).Ease(ease), animationTimePassed);
    }
}

bool FollowTarget::IsDampingEnabled() const {
    // The manager is checked for existence before its configuration is read.
    return useCameraDamping && FeatureManager::Exists() &&
           FeatureManager::Configuration().Gameplay.Config().EnableCameraDamping;
}

void FollowTarget::OnFixedStep() {
    if (!IsFollowing()) {
        return;
    }
    if (IsDampingEnabled()) {
        _spring.Sample(Goal(), Time::FixedStep(), damping);
    }
    if (updateMode == FollowTargetUpdateMode::PhysicsStep) {
        Follow(Time::FixedStep());
    }
}

void FollowTarget::OnLateUpdate() {
    if (IsFollowing() && updateMode == FollowTargetUpdateMode::AfterUpdates) {
        Follow(Time::Delta());
    }
}

Vector3 FollowTarget::Goal() const {
    return _target->Position() + offset;
}

void FollowTarget::Follow(float deltaTime) {
    if (IsDampingEnabled()) {
        _spring.Step(deltaTime, damping);
    } else {
        // Drops any offset left over when damping is switched off.
        _spring.Reset();
    }
    Owner().SetPosition(Constrain(Approach(deltaTime)));
    if (CameraMovedCallback) {
        CameraMovedCallback();
    }
}

Vector3 FollowTarget::Approach(float deltaTime) {
    if (_lerpTime) {
        const float progress = *_lerpTime + deltaTime * lerpSpeed;
        _lerpTime = progress > 1.f ? std::nullopt : std::optional(progress);
        // Blends from the present position, not from the start, so the gap closes faster than the
        // progress alone suggests.
        return Lerp(Owner().Position(), Goal(), progress);
    }
    if (moveSpeed > NoMoveSpeed) {
        return Lerp(Owner().Position(), Goal(), deltaTime * moveSpeed);
    }
    if (followRotation) {
        FollowRotation();
    }
    // The spring's offset counts only here, when the node is pinned to its goal.
    return Goal() + _spring.Offset();
}

Vector3 FollowTarget::Constrain(Vector3 position) const {
    if (lockX) {
        position.x = Owner().Position().x;
    }
    if (lockY) {
        position.y = Owner().Position().y;
    }
    // Comes after the lock, so a locked x is still brought into the range.
    if (useRangeX) {
        position.x = std::max(std::min(position.x, rangeX.y), rangeX.x);
    }
    return position;
}

void FollowTarget::FollowRotation() {
    const Quaternion goal = Euler(GoalAngles(_target->Rotation()));
    if (!smoothRotation) {
        Owner().SetRotation(goal);
        return;
    }
    const float angle = ToEuler(goal).z;
    // With the default of 10, a goal that drifts 8 degrees leaves the running turn alone, and one
    // of 11 starts a new one.
    if (!_currentAngle || std::abs(*_currentAngle - angle) > minSmoothAngle) {
        _currentAngle = angle;
        _rotationTween.Kill();
        _rotationTween = Tween::Rotate(Owner(), goal, SmoothRotationSeconds);
    }
}

} // namespace Corvel
