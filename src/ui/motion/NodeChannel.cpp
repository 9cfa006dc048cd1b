/*
 * Lets effects address a node's position, rotation or scale by an enum value and an axis. A write
 * reads the whole vector first, replaces one component and sets it back, so the other two return
 * as they were read.
 */
#include "ui/motion/NodeChannel.h"

#include "engine/canvas/RectTransform.h"

namespace Corvel {

Vector3 ReadChannel(Node& node, NodeChannel channel) {
    switch (channel) {
    case NodeChannel::AnchoredPosition:
        return ToVector3(RectTransform::Of(node).AnchoredPosition());
    case NodeChannel::LocalPosition:
        return node.LocalPosition();
    case NodeChannel::LocalEulerAngles:
        return node.LocalEulerAngles();
    case NodeChannel::LocalScale:
        return node.LocalScale();
    case NodeChannel::EulerAngles:
        return node.EulerAngles();
    }
    // Each enumerator returns above; only a value outside the enum gets here.
    return {};
}

void WriteChannel(Node& node, NodeChannel channel, int axis, float value) {
    Vector3 vector = ReadChannel(node, channel);
    // The axis is not checked and must be 0 to 2. An anchored position has no z, so axis 2 changes
    // nothing there.
    vector[axis] = value;
    switch (channel) {
    case NodeChannel::AnchoredPosition:
        return RectTransform::Of(node).SetAnchoredPosition(ToVector2(vector));
    case NodeChannel::LocalPosition:
        return node.SetLocalPosition(vector);
    case NodeChannel::LocalEulerAngles:
        return node.SetLocalEulerAngles(vector);
    case NodeChannel::LocalScale:
        return node.SetLocalScale(vector);
    case NodeChannel::EulerAngles:
        return node.SetEulerAngles(vector);
    }
}

} // namespace Corvel
