/*
 * Sizes and places children in a row or column, one axis at a time. Measuring and arranging both
 * go through MeasureChild and MeasureContent, so the room that a group asks for is worked out from
 * the same figures that it later hands out. Along its direction sizes and gaps add up; across it
 * the largest child counts.
 */
#include "engine/canvas/layout/LinearLayout.h"

#include "engine/canvas/layout/Layout.h"

#include <algorithm>

namespace Corvel {

LayoutSize LinearLayout::Measure(LayoutAxis axis) const {
    const LayoutSize content = MeasureContent(axis);
    const float padding = Padding().Total()[axis];
    return {.min = content.min + padding, .preferred = content.preferred + padding};
}

void LinearLayout::Arrange(LayoutAxis axis) {
    if (axis == _direction) {
        ArrangeAlong();
    } else {
        ArrangeAcross(axis);
    }
}

bool LinearLayout::PlacesAgainstReading(const RectTransform& child) const {
    // A mirrored child already takes the other side; a row that keeps its order turns it back.
    const bool runsFromTheRight = GetRectTransform().IsMirrored() && !_keepsOrder;
    return _direction == HorizontalAxis && runsFromTheRight != child.IsMirrored();
}

LayoutSize LinearLayout::MeasureChild(const RectTransform& child, LayoutAxis axis) const {
    LayoutSize size = Layout::Measure(child, axis);
    if (size.flexible < 0.f) {
        size.flexible = _expands[axis] ? 1.f : 0.f;
    }
    // A child that neither prefers a size nor stretches gets its present size as its minimum, so
    // it is not squeezed when room is short. This has to run before the clamps below, which wipe
    // out the negative value that means "not asked".
    if (size.preferred < 0.f && size.flexible == 0.f) {
        size.min = std::max(size.min, child.Size()[axis]);
    }
    size.min = std::max(size.min, 0.f);
    size.preferred = std::max(size.preferred, size.min);
    return size;
}

LayoutSize LinearLayout::MeasureContent(LayoutAxis axis) const {
    LayoutSize total{0.f, 0.f, 0.f};
    float gap = 0.f;
    for (const RectTransform* child : Members()) {
        const LayoutSize size = MeasureChild(*child, axis);
        if (axis == _direction) {
            total = {total.min + gap + size.min, total.preferred + gap + size.preferred,
                     total.flexible + size.flexible};
            gap = _spacing;
        } else {
            total = {std::max(total.min, size.min), std::max(total.preferred, size.preferred), 0.f};
        }
    }
    return total;
}

void LinearLayout::ArrangeAlong() {
    const LayoutSize content = MeasureContent(_direction);
    const float room = std::max(InnerSize(_direction), content.min);
    const float give = content.preferred - content.min;
    // Two children of minimum 50 and preferred 100 with a gap of 10 need 110 to 210. A room of 160
    // grants (160 - 110) / 100 = 0.5, so each gets 75. With nothing to give, minimum and preferred
    // are equal and the factor has no effect; the test avoids dividing by zero.
    const float granted = give > 0.f ? std::min((room - content.min) / give, 1.f) : 1.f;
    const bool grows = room > content.preferred && content.flexible > 0.f;
    const float perShare = grows ? (room - content.preferred) / content.flexible : 0.f;

    float position = StartOf(_direction, grows ? room : std::min(room, content.preferred));
    const float width = GetRect().Size().x;
    for (RectTransform* child : Members()) {
        const LayoutSize asked = MeasureChild(*child, _direction);
        const float size = asked.min + (asked.preferred - asked.min) * granted + asked.flexible * perShare;
        // Counting from the other side uses the full width, padding included: in a width of 200, a
        // child of 50 at position 10 goes to 140, which leaves 10 on its right.
        child->PlaceFromStart(_direction, PlacesAgainstReading(*child) ? width - position - size : position, size);
        position += size + _spacing;
    }
}

void LinearLayout::ArrangeAcross(LayoutAxis axis) {
    const float room = InnerSize(axis);
    for (RectTransform* child : Members()) {
        const LayoutSize asked = MeasureChild(*child, axis);
        // Only flexible children fill the room; others stop at their preferred size. The minimum
        // is applied last, so it wins even when the child then overflows the group.
        const float size = std::max(asked.flexible > 0.f ? room : std::min(room, asked.preferred), asked.min);
        child->PlaceFromStart(axis, StartOf(axis, size), size);
    }
}

} // namespace Corvel
