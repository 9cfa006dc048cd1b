#pragma once

#include "engine/math/Vector.h"

#include <limits>
#include <span>

namespace Corvel {

/// A flat box for cheap rejection tests. Unlike a `Rect` it keeps both corners exactly, so that it never misses the
/// points that it was made from. It starts empty, and its edges belong to it.
struct Extent {
    Vector2 Min{std::numeric_limits<float>::max()};
    Vector2 Max{std::numeric_limits<float>::lowest()};

    static Extent Between(Vector2 a, Vector2 b) { return {glm::min(a, b), glm::max(a, b)}; }

    static Extent Of(std::span<const Vector2> points) {
        Extent extent;
        for (const Vector2 point : points) {
            extent.Include(point);
        }
        return extent;
    }

    void Include(Vector2 point) {
        Min = glm::min(Min, point);
        Max = glm::max(Max, point);
    }

    bool IsEmpty() const { return Min.x > Max.x; }
    Vector2 Center() const { return (Min + Max) * 0.5f; }
    Vector2 Size() const { return Max - Min; }
    Extent Grown(float margin) const { return {Min - margin, Max + margin}; }
    bool Contains(Vector2 point) const { return Overlaps({point, point}); }

    bool Overlaps(const Extent& other) const {
        return Min.x <= other.Max.x && other.Min.x <= Max.x && Min.y <= other.Max.y && other.Min.y <= Max.y;
    }
};

} // namespace Corvel
