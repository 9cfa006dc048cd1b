#include "engine/canvas/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

float CanvasScaler::ScaleFor(Vector2 pixels) const {
    const Vector2 ratio = pixels / _reference;
    switch (_match) {
    case ScreenMatch::Expand:
        return std::min(ratio.x, ratio.y);
    case ScreenMatch::Shrink:
        return std::max(ratio.x, ratio.y);
    case ScreenMatch::WidthOrHeight:
        break;
    }
    // Mixed as logarithms, so that twice the width and half the height cancel out.
    return std::exp2(std::lerp(std::log2(ratio.x), std::log2(ratio.y), std::clamp(_weight, 0.f, 1.f)));
}

} // namespace Corvel
