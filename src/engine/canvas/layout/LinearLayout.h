#pragma once

#include "engine/canvas/layout/LayoutGroup.h"

namespace Corvel {

/// A row or a column. A child gets the size that it asks for, and keeps its own when it asks for none. When room is
/// short, children shrink towards their minimum; flexible ones share what is left over.
class LinearLayout final : public LayoutGroup {
public:
    explicit LinearLayout(LayoutAxis direction) : _direction(direction) {}

    LayoutAxis Direction() const { return _direction; }
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { SetLayoutValue(_spacing, spacing); }
    /// Makes every child flexible along `axis`, unless it says otherwise.
    void SetExpand(LayoutAxis axis, bool expand) { SetLayoutValue(_expands[axis], expand); }

    LayoutSize Measure(LayoutAxis axis) const override;
    void Arrange(LayoutAxis axis) override;

private:
    LayoutSize MeasureChild(const RectTransform& child, LayoutAxis axis) const;
    LayoutSize MeasureContent(LayoutAxis axis) const;
    void ArrangeAlong();
    void ArrangeAcross(LayoutAxis axis);

    LayoutAxis _direction;
    float _spacing = 0.f;
    std::array<bool, 2> _expands{};
};

} // namespace Corvel
