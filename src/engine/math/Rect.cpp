/*
 * Rectangles are combined through their lowest and highest corners, then turned back into a corner
 * and a size.
 */
#include "engine/math/Rect.h"

namespace Corvel {

Rect Rect::FromCenter(Vector2 center, Vector2 size) {
    return {center.x - size.x / 2.f, center.y - size.y / 2.f, size.x, size.y};
}

Rect Rect::Around(std::span<const Vector2> points) {
    if (points.empty()) {
        return {};
    }
    // Starting from a real point keeps the origin from stretching the result.
    Vector2 min = points.front();
    Vector2 max = min;
    for (const Vector2 point : points) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    return FromMinMax(min, max);
}

Rect Rect::Union(const Rect& other) const {
    return FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

Rect Rect::Intersection(const Rect& other) const {
    const Vector2 min = glm::max(Min(), other.Min());
    // Raising the upper corner to the lower one gives disjoint rectangles zero size, not a
    // negative one: 0..2 and 5..6 give 5..5.
    return FromMinMax(min, glm::max(min, glm::min(Max(), other.Max())));
}

} // namespace Corvel
