#pragma once

#include "engine/canvas/CanvasElement.h"

namespace Corvel {

/// Places and sizes its node's active children. Disabled, it leaves them where they are.
class LayoutGroup : public CanvasElement {
public:
    static constexpr CanvasRole ElementRole = CanvasRole::LayoutGroup;

    const Insets& Padding() const { return _padding; }
    void SetPadding(const Insets& padding) { SetLayoutValue(_padding, padding); }
    /// Where the children gather when they leave room.
    void SetAlignment(Anchor alignment) { SetLayoutValue(_alignment, alignment); }

    virtual void Arrange(LayoutAxis axis) = 0;

    static bool TakesPart(const RectTransform& child);

protected:
    LayoutGroup() : CanvasElement(ElementRole) {}

    /// The children to lay out. The next call reuses the list.
    const std::vector<RectTransform*>& Members() const;
    float InnerSize(LayoutAxis axis) const;
    /// The distance from the left or top edge at which content of this size starts.
    float StartOf(LayoutAxis axis, float contentSize) const;

private:
    Insets _padding;
    Anchor _alignment = Anchor::Center;
    mutable std::vector<RectTransform*> _members;
};

} // namespace Corvel
