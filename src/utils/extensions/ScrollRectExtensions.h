#pragma once

#include "engine/math/Vector.h"

namespace Corvel {

class RectTransform;
class ScrollView;

namespace ScrollRectExtensions {

/// The normalised position that comes nearest to centring a point, given in the content's units from its lower left
/// corner. An axis that does not scroll keeps its position.
Vector2 CalculateFocusedScrollPosition(const ScrollView& scrollView, Vector2 focusPoint);
Vector2 CalculateFocusedScrollPosition(const ScrollView& scrollView, const RectTransform& item);
/// Replaces any tween of the scroll view.
void FocusOnItem(ScrollView& scrollView, const RectTransform& item, float duration);

} // namespace ScrollRectExtensions

} // namespace Corvel
