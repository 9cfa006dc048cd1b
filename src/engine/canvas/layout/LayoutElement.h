#pragma once

#include "engine/canvas/CanvasElement.h"

namespace Corvel {

/// Overrules what a node asks of its layout group, or takes it out of the group. Negative values overrule nothing.
class LayoutElement : public CanvasElement {
public:
    static constexpr CanvasRole ElementRole = CanvasRole::LayoutElement;

    LayoutElement() : CanvasElement(ElementRole) {}

    void SetMin(LayoutAxis axis, float size) { SetLayoutValue(_sizes[axis].min, size); }
    void SetPreferred(LayoutAxis axis, float size) { SetLayoutValue(_sizes[axis].preferred, size); }
    void SetFlexible(LayoutAxis axis, float share) { SetLayoutValue(_sizes[axis].flexible, share); }
    /// Neither more nor less than `size`, even in a group that expands its children.
    void SetFixed(LayoutAxis axis, float size) { SetLayoutValue(_sizes[axis], {size, size, 0.f}); }

    bool IgnoresLayout() const { return _ignoresLayout; }
    void SetIgnoreLayout(bool ignore);

    LayoutSize Measure(LayoutAxis axis) const override { return _sizes[axis]; }

private:
    std::array<LayoutSize, 2> _sizes;
    bool _ignoresLayout = false;
};

} // namespace Corvel
