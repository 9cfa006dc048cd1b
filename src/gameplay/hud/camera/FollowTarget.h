#pragma once

#include "engine/math/Quaternion.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "gameplay/hud/camera/DampingSpring.h"

#include <optional>

namespace Corvel {

enum class FollowTargetUpdateMode { AfterUpdates = 0, PhysicsStep = 1 };

/// Keeps its node at an offset from another node. The match's camera rides on one.
class FollowTarget final : public Component {
public:
    static constexpr float NoMoveSpeed = -1.f;

    Vector3 offset{};
    /// In degrees.
    Vector3 offsetRotation{};
    FollowTargetUpdateMode updateMode = FollowTargetUpdateMode::AfterUpdates;

    /// A new target is closed in on, at `lerpSpeed`.
    bool lerping = false;
    float lerpSpeed = 1.f;
    /// The share of the distance that it covers in a second.
    float moveSpeed = NoMoveSpeed;

    bool lockX = false;
    bool lockY = false;
    bool useRangeX = false;
    /// The least and the greatest x.
    Vector2 rangeX{};

    bool followRotation = false;
    bool smoothRotation = false;
    /// The turn that restarts a smooth rotation.
    float minSmoothAngle = 10.f;

    /// The gameplay configuration must allow it too.
    bool useCameraDamping = false;
    DampingSpring::Settings damping;

    Action CameraMovedCallback;

    const Handle<Node>& Target() const { return _target; }
    void SetTarget(Handle<Node> target);

    void SetInstantly();
    void SetInstantly(Vector3 targetPos, Quaternion targetRot);

    /// Flies to the target, which may move meanwhile. Time that has passed is skipped; a negative time is waited for.
    void AnimateTo(float duration, float animationTimePassed, Ease ease);

    bool IsDampingEnabled() const;
    void ResetDampingState() { _spring.Reset(); }

private:
    void OnEnable() override { ResetDampingState(); }
    void OnFixedStep() override;
    void OnLateUpdate() override;

    bool IsFollowing() const { return _target && !_isAnimating; }
    Vector3 Goal() const;
    Vector3 GoalAngles(Quaternion targetRotation) const { return ToEuler(targetRotation) + offsetRotation; }
    void Follow(float deltaTime);
    Vector3 Approach(float deltaTime);
    Vector3 Constrain(Vector3 position) const;
    void FollowRotation();

    Handle<Node> _target;
    DampingSpring _spring;
    std::optional<float> _lerpTime;
    std::optional<float> _currentAngle;
    Tween _rotationTween;
    Tween _flight;
    bool _isAnimating = false;
};

} // namespace Corvel
