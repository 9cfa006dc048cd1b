/*
 * Moves or turns a widget around a recorded starting pose. Each class records that pose on waking
 * or at its first launch, builds its tween from it in `CreateTween` and writes it back in
 * `Restore`. The base class kills the running tween before it asks for a new one or restores, so
 * two tweens never compete for the pose.
 */
#include "ui/animations/MotionAnimations.h"

#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "utils/extensions/Transforms.h"

namespace Corvel {

void UIBumpAnimation::OnWake() {
    _startY = RectTransform::Of(Owner()).AnchoredPosition().y;
}

void UIBumpAnimation::OnEnable() {
    if (AutoPlay) {
        Launch();
    }
}

Tween UIBumpAnimation::CreateTween() {
    RectTransform& rect = RectTransform::Of(Owner());
    // With the defaults, a hop takes 0.5 seconds and the rest 1.5, so a round lasts 2.
    return Tween::Sequence()
        .Append(Tween::AnchoredMoveY(rect, _startY + BumpHeight, BumpDuration / 2.f).Ease(EaseIn))
        .Append(Tween::AnchoredMoveY(rect, _startY, BumpDuration / 2.f).Ease(EaseOut))
        .AppendInterval(BumpPause)
        .Loops(Loop ? Tween::Forever : 1);
}

void UIBumpAnimation::Restore() {
    RectTransform& rect = RectTransform::Of(Owner());
    Transforms::SetAnchoredY(rect, _startY);
}

void UIFloatingAnimation::ForceRelaunch() {
    // Names the base version on purpose: this class's own also restores the old `_start`, which
    // would undo the move that the new start is to be read from.
    IdleAnimation::OnDisable();
    _start = UseAnchoredPos ? RectTransform::Of(Owner()).AnchoredPosition() : ToVector2(Owner().LocalPosition());
    Launch();
}

void UIFloatingAnimation::OnEnable() {
    // Later enablings reuse the first start, until `ForceRelaunch` reads a new one.
    if (_start) {
        Launch();
    } else {
        ForceRelaunch();
    }
}

void UIFloatingAnimation::OnDisable() {
    IdleAnimation::OnDisable();
    Restore();
}

Tween UIFloatingAnimation::CreateTween() {
    Node& node = Owner();
    // With a start of 20 and an `Offset` of 10, the far end is 30, and the yoyo leads back from
    // there.
    const float end = _start.value_or(Vector2())[FloatAxis] + Offset;
    const bool isSideways = FloatAxis == HorizontalAxis;
    const Tween drift = UseAnchoredPos ? (isSideways ? Tween::AnchoredMoveX
                                                     : Tween::AnchoredMoveY)(RectTransform::Of(node), end, Duration)
                                       : (isSideways ? Tween::LocalMoveX : Tween::LocalMoveY)(node, end, Duration);
    return drift.Ease(Easing).Loops(Tween::Forever, LoopMode::Yoyo);
}

void UIFloatingAnimation::Restore() {
    if (_start) {
        Place(*_start);
    }
}

void UIFloatingAnimation::Place(Vector2 position) const {
    if (UseAnchoredPos) {
        RectTransform::Of(Owner()).SetAnchoredPosition(position);
    } else {
        // `_start` holds only x and y, so the node's present z is passed through.
        Owner().SetLocalPosition(ToVector3(position, Owner().LocalPosition().z));
    }
}

void UIRotatingAnimation::OnWake() {
    _start = Owner().LocalRotation();
}

void UIRotatingAnimation::OnStart() {
    if (Trigger == PlayTrigger::OnStart) {
        Launch();
    }
}

void UIRotatingAnimation::OnEnable() {
    if (Trigger == PlayTrigger::OnEnabled) {
        Launch();
    }
}

Tween UIRotatingAnimation::CreateTween() {
    Vector3 swing{};
    swing[static_cast<int>(SwingAxis)] = AngleOffset;
    // With a middle of 0 and an `AngleOffset` of 90, the swing runs from -90 to 90, so `Duration`
    // covers a turn of 180.
    const Vector3 middle = ToEuler(_start);
    const auto turn = [this](Vector3 angles) { Owner().SetLocalEulerAngles(angles); };
    turn(middle - swing);
    return Tween::Value(this, middle - swing, middle + swing, Duration, turn)
        .Ease(Easing)
        .Loops(Tween::Forever, LoopType);
}

void UIRotatingAnimation::Restore() {
    Owner().SetLocalRotation(_start);
}

void UIShakingAnimation::OnWake() {
    _start = Owner().LocalRotation();
}

void UIShakingAnimation::OnDisable() {
    IdleAnimation::OnDisable();
    // A punch killed midway would otherwise leave the widget tilted.
    Restore();
}

Tween UIShakingAnimation::CreateTween() {
    // With the defaults, a round waits 2.5 seconds and then shakes three times for 0.2 each, 3.1
    // in all.
    const Tween shakes = Tween::Sequence().AppendInterval(Interval);
    for (int i = 0; i < ShakeCount; ++i) {
        shakes.Append(Tween::PunchRotation(Owner(), {0.f, 0.f, ShakeStrength}, Duration).Ease(Ease::InOutSine));
    }
    return shakes.Loops(Tween::Forever);
}

void UIShakingAnimation::Restore() {
    Owner().SetLocalRotation(_start);
}

} // namespace Corvel
