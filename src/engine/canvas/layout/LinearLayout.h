#pragma once

#include "engine/canvas/layout/LayoutGroup.h"

namespace Corvel {

/// A row or a column. A child gets the size that it asks for, and keeps its own when it asks for none. When room is
/// short, children shrink towards their minimum; flexible ones share what is left over. A row runs from the right
/// when the interface reads from the right, unless it keeps its order.
class LinearLayout final : public LayoutGroup {
public:
    explicit LinearLayout(LayoutAxis direction) : _direction(direction) {}

    LayoutAxis Direction() const { return _direction; }
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { SetLayoutValue(_spacing, spacing); }
    /// Makes every child flexible along `axis`, unless it says otherwise.
    void SetExpand(LayoutAxis axis, bool expand) { SetLayoutValue(_expands[axis], expand); }
    /// For rows whose order is not one of reading: a keypad, a scale. The children themselves still turn.
    void SetKeepsOrder(bool keepsOrder) { SetLayoutValue(_keepsOrder, keepsOrder); }

    LayoutSize Measure(LayoutAxis axis) const override;
    void Arrange(LayoutAxis axis) override;

private:
    bool PlacesAgainstReading(const RectTransform& child) const;
    LayoutSize MeasureChild(const RectTransform& child, LayoutAxis axis) const;
    LayoutSize MeasureContent(LayoutAxis axis) const;
    void ArrangeAlong();
    void ArrangeAcross(LayoutAxis axis);

    LayoutAxis _direction;
    float _spacing = 0.f;
    std::array<bool, 2> _expands{};
    bool _keepsOrder = false;
};

} // namespace Corvel
