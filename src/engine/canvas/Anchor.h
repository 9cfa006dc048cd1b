#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace Corvel {

/// One of the nine natural points of a rectangle.
enum class Anchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// The point as fractions of the rectangle, from (0, 0) at the lower left to (1, 1) at the upper right.
inline Vector2 AnchorPoint(Anchor anchor) {
    const int column = static_cast<int>(anchor) % 3;
    const int row = static_cast<int>(anchor) / 3;
    return {0.5f * static_cast<float>(column), 1.f - 0.5f * static_cast<float>(row)};
}

/// Doubles as an index into a Vector2.
enum LayoutAxis : int { HorizontalAxis = 0, VerticalAxis = 1 };

/// Distances inward from the four sides of a rectangle.
struct Insets {
    float left = 0.f;
    float bottom = 0.f;
    float right = 0.f;
    float top = 0.f;

    static constexpr Insets All(float inset) { return {inset, inset, inset, inset}; }
    static constexpr Insets Sides(float horizontal, float vertical) {
        return {horizontal, vertical, horizontal, vertical};
    }

    Vector2 Min() const { return {left, bottom}; }
    Vector2 Max() const { return {right, top}; }
    Vector2 Total() const { return Min() + Max(); }
    Rect Shrink(const Rect& rect) const { return Rect::FromMinMax(rect.Min() + Min(), rect.Max() - Max()); }

    bool operator==(const Insets&) const = default;
};

} // namespace Corvel
