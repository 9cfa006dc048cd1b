#include "engine/tween/Tween.h"

#include "engine/scene/Node.h"
#include "engine/tween/NodeProperties.h"
#include "engine/tween/SwingTrack.h"

namespace Corvel {
namespace {

TweenBlend BlendOf(RotateMode mode) {
    return mode == RotateMode::Shortest ? TweenBlend::ShortestAngles : TweenBlend::Straight;
}

} // namespace

Tween Tween::Move(Node& node, Vector3 to, float seconds) {
    return Animate(&node, NodeProperties::Position(node), to, seconds);
}

Tween Tween::MoveX(Node& node, float to, float seconds) {
    return Animate(&node, NodeProperties::Position(node).Channel(TweenValue::X), to, seconds);
}

Tween Tween::MoveY(Node& node, float to, float seconds) {
    return Animate(&node, NodeProperties::Position(node).Channel(TweenValue::Y), to, seconds);
}

Tween Tween::MoveZ(Node& node, float to, float seconds) {
    return Animate(&node, NodeProperties::Position(node).Channel(TweenValue::Z), to, seconds);
}

Tween Tween::LocalMove(Node& node, Vector3 to, float seconds) {
    return Animate(&node, NodeProperties::LocalPosition(node), to, seconds);
}

Tween Tween::LocalMoveX(Node& node, float to, float seconds) {
    return Animate(&node, NodeProperties::LocalPosition(node).Channel(TweenValue::X), to, seconds);
}

Tween Tween::LocalMoveY(Node& node, float to, float seconds) {
    return Animate(&node, NodeProperties::LocalPosition(node).Channel(TweenValue::Y), to, seconds);
}

Tween Tween::LocalMoveZ(Node& node, float to, float seconds) {
    return Animate(&node, NodeProperties::LocalPosition(node).Channel(TweenValue::Z), to, seconds);
}

Tween Tween::Scale(Node& node, Vector3 to, float seconds) {
    return Animate(&node, NodeProperties::LocalScale(node), to, seconds);
}

Tween Tween::ScaleX(Node& node, float to, float seconds) {
    return Animate(&node, NodeProperties::LocalScale(node).Channel(TweenValue::X), to, seconds);
}

Tween Tween::ScaleY(Node& node, float to, float seconds) {
    return Animate(&node, NodeProperties::LocalScale(node).Channel(TweenValue::Y), to, seconds);
}

Tween Tween::ScaleZ(Node& node, float to, float seconds) {
    return Animate(&node, NodeProperties::LocalScale(node).Channel(TweenValue::Z), to, seconds);
}

Tween Tween::Rotate(Node& node, Vector3 degrees, float seconds, RotateMode mode) {
    return Animate(&node, NodeProperties::EulerAngles(node), degrees, seconds, BlendOf(mode));
}

Tween Tween::Rotate(Node& node, const Quaternion& to, float seconds) {
    const auto rotation = TweenProperty::Member(node, &Node::Rotation, &Node::SetRotation);
    return Animate(&node, rotation, to, seconds, TweenBlend::Spherical);
}

Tween Tween::LocalRotate(Node& node, Vector3 degrees, float seconds, RotateMode mode) {
    return Animate(&node, NodeProperties::LocalEulerAngles(node), degrees, seconds, BlendOf(mode));
}

Tween Tween::LocalRotate(Node& node, const Quaternion& to, float seconds) {
    const auto rotation = TweenProperty::Member(node, &Node::LocalRotation, &Node::SetLocalRotation);
    return Animate(&node, rotation, to, seconds, TweenBlend::Spherical);
}

Tween Tween::PunchPosition(Node& node, Vector3 punch, float seconds, int vibrato, float elasticity) {
    return Launch(SwingTrack::Punch(NodeProperties::LocalPosition(node), punch, seconds, vibrato, elasticity), &node);
}

Tween Tween::PunchRotation(Node& node, Vector3 punch, float seconds, int vibrato, float elasticity) {
    return Launch(SwingTrack::Punch(NodeProperties::LocalEulerAngles(node), punch, seconds, vibrato, elasticity),
                  &node);
}

Tween Tween::PunchScale(Node& node, Vector3 punch, float seconds, int vibrato, float elasticity) {
    return Launch(SwingTrack::Punch(NodeProperties::LocalScale(node), punch, seconds, vibrato, elasticity), &node);
}

Tween Tween::ShakePosition(Node& node, Vector3 strength, float seconds, const ShakeOptions& options) {
    return Launch(SwingTrack::Shake(NodeProperties::LocalPosition(node), strength, seconds, options), &node);
}

Tween Tween::ShakeRotation(Node& node, Vector3 strength, float seconds, const ShakeOptions& options) {
    return Launch(SwingTrack::Shake(NodeProperties::LocalEulerAngles(node), strength, seconds, options), &node);
}

Tween Tween::ShakeScale(Node& node, Vector3 strength, float seconds, const ShakeOptions& options) {
    return Launch(SwingTrack::Shake(NodeProperties::LocalScale(node), strength, seconds, options), &node);
}

} // namespace Corvel
