/*
 * Turns a point or an item in a scroll view's content into the normalised position that centres
 * it, and tweens the view there. The item overload converts to content units and hands over to the
 * point overload, which does the scaling and clamping.
 */
#include "utils/extensions/ScrollRectExtensions.h"

#include "engine/canvas/controls/ScrollView.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace Corvel::ScrollRectExtensions {

Vector2 CalculateFocusedScrollPosition(const ScrollView& scrollView, Vector2 focusPoint) {
    const Vector2 scale = ToVector2(scrollView.Content().Owner().LocalScale());
    const Vector2 viewport = scrollView.Viewport().Size();
    // Travel is how far the scaled content can move. Content of 1000 in a viewport of 200 has 800,
    // so a focus at 300 gives (300 - 100) / 800 = 0.25; a focus at 50 clamps to 0.
    const Vector2 travel = scrollView.Content().Size() * scale - viewport;
    const Vector2 centred = focusPoint * scale - viewport / 2.f;
    Vector2 position = scrollView.NormalizedPosition();
    for (const LayoutAxis axis : {HorizontalAxis, VerticalAxis}) {
        if (scrollView.Scrolls(axis) && travel[axis] > 0.f) {
            position[axis] = Math::Clamp01(centred[axis] / travel[axis]);
        }
    }
    return position;
}

Vector2 CalculateFocusedScrollPosition(const ScrollView& scrollView, const RectTransform& item) {
    const RectTransform& content = scrollView.Content();
    const Vector2 centre = ToVector2(content.Owner().InverseTransformPoint(item.WorldCenter()));
    // Local points count from the content's pivot, so the rectangle's minimum is taken off to
    // count from the corner.
    return CalculateFocusedScrollPosition(scrollView, centre - content.GetRect().Min());
}

void FocusOnItem(ScrollView& scrollView, const RectTransform& item, float duration) {
    // An older tween left running would write the same position as the new one.
    Tween::KillAll(scrollView);
    Tween::To(
        &scrollView, [&scrollView] { return scrollView.NormalizedPosition(); },
        [&scrollView](Vector2 position) { scrollView.SetNormalizedPosition(position); },
        CalculateFocusedScrollPosition(scrollView, item), duration);
}

} // namespace Corvel::ScrollRectExtensions
