#include "engine/canvas/layout/Fitters.h"

#include "engine/canvas/layout/Layout.h"

#include <algorithm>

namespace Corvel {

void ContentFitter::Fit(LayoutAxis axis) {
    if (!_fits[axis]) {
        return;
    }
    const LayoutSize size = Layout::Measure(GetRectTransform(), axis);
    if (size.preferred >= 0.f || size.min >= 0.f) {
        GetRectTransform().SetSize(axis, std::max(size.preferred, size.min));
    }
}

LayoutSize AspectFitter::Measure(LayoutAxis axis) const {
    if (_mode == AspectMode::HeightFromWidth && axis == VerticalAxis && _ratio > 0.f) {
        return {.preferred = GetRect().width / _ratio};
    }
    if (_mode == AspectMode::WidthFromHeight && axis == HorizontalAxis) {
        return {.preferred = GetRect().height * _ratio};
    }
    return {};
}

void AspectFitter::Fit(LayoutAxis axis) {
    if (_mode == AspectMode::FitInParent || _mode == AspectMode::CoverParent) {
        FitToParent();
    } else if (const float size = Measure(axis).preferred; size >= 0.f) {
        GetRectTransform().SetSize(axis, size);
    }
}

void AspectFitter::FitToParent() {
    RectTransform& rect = GetRectTransform();
    const RectTransform* parent = rect.ParentRect();
    if (!parent || _ratio <= 0.f) {
        return;
    }
    const Vector2 room = parent->Size();
    const float width =
        _mode == AspectMode::FitInParent ? std::min(room.x, room.y * _ratio) : std::max(room.x, room.y * _ratio);
    // Stretched anchors make every resize of the parent come back here.
    rect.SetAnchors(Vector2{0.f}, Vector2{1.f});
    rect.SetSize({width, width / _ratio});
}

} // namespace Corvel
