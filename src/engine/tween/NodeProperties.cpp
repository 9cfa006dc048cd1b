/*
 * Binds a node to a getter and setter for each part of its transform through
 * TweenProperty::Member, so that an animation can read and write the part without knowing about
 * nodes.
 */
#include "engine/tween/NodeProperties.h"

#include "engine/scene/Node.h"

namespace Corvel::NodeProperties {

TweenProperty Position(Node& node) {
    return TweenProperty::Member(node, &Node::Position, &Node::SetPosition);
}

TweenProperty LocalPosition(Node& node) {
    return TweenProperty::Member(node, &Node::LocalPosition, &Node::SetLocalPosition);
}

TweenProperty LocalScale(Node& node) {
    // The lambda settles the argument as a Vector3, where the others pass the setter itself.
    return TweenProperty::Member(node, &Node::LocalScale,
                                 [](Node& scaled, Vector3 scale) { scaled.SetLocalScale(scale); });
}

TweenProperty EulerAngles(Node& node) {
    return TweenProperty::Member(node, &Node::EulerAngles, &Node::SetEulerAngles);
}

TweenProperty LocalEulerAngles(Node& node) {
    return TweenProperty::Member(node, &Node::LocalEulerAngles, &Node::SetLocalEulerAngles);
}

} // namespace Corvel::NodeProperties
