/*
 * Picks the children that a layout group arranges and works out the space inside its padding.
 * Members filters them through TakesPart into one shared list, so a reference from an earlier call
 * changes with the next.
 */
#include "engine/canvas/layout/LayoutGroup.h"

#include "engine/canvas/layout/LayoutElement.h"
#include "engine/scene/Node.h"

namespace Corvel {

bool LayoutGroup::TakesPart(const RectTransform& child) {
    const auto* element = FindElement<LayoutElement>(child);
    return child.Owner().ActiveSelf() && !(element && element->IgnoresLayout());
}

const std::vector<RectTransform*>& LayoutGroup::Members() const {
    _members.clear();
    for (const auto& child : Owner().Children()) {
        const auto rect = child->Get<RectTransform>();
        if (rect && TakesPart(*rect)) {
            _members.push_back(rect.Get());
        }
    }
    return _members;
}

float LayoutGroup::InnerSize(LayoutAxis axis) const {
    return GetRect().Size()[axis] - _padding.Total()[axis];
}

// A centred 40 in an inner width of 100 starts at the left padding plus 30. The vertical share is
// turned round, as the point's y grows upwards but the distance runs down from the top.
float LayoutGroup::StartOf(LayoutAxis axis, float contentSize) const {
    const Vector2 point = AnchorPoint(_alignment);
    const float surplus = InnerSize(axis) - contentSize;
    return axis == HorizontalAxis ? _padding.left + surplus * point.x : _padding.top + surplus * (1.f - point.y);
}

} // namespace Corvel
