/*
 * Sets the rectangle's size on one axis from what its elements measure, capped by the limit.
 */
#include "engine/canvas/layout/Fitters.h"

#include "engine/canvas/layout/Layout.h"

#include <algorithm>

namespace Corvel {

void ContentFitter::Fit(LayoutAxis axis) {
    if (!_fits[axis]) {
        return;
    }
    const LayoutSize size = Layout::Measure(GetRectTransform(), axis);
    // When both are negative nothing asked for a size, and the present one stays.
    if (size.preferred >= 0.f || size.min >= 0.f) {
        GetRectTransform().SetSize(axis, std::min(std::max(size.preferred, size.min), _limits[axis]));
    }
}

} // namespace Corvel
