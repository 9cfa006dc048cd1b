#pragma once

#include "engine/math/Vector.h"

#include <span>

namespace Corvel {

/// An axis-aligned rectangle, from its lowest corner.
struct Rect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    static Rect FromMinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    static Rect FromMinSize(Vector2 min, Vector2 size) { return {min.x, min.y, size.x, size.y}; }
    static Rect FromCenter(Vector2 center, Vector2 size);
    /// The smallest one that holds all the points; empty at the origin for none.
    static Rect Around(std::span<const Vector2> points);

    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {XMax(), YMax()}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width / 2.f, y + height / 2.f}; }
    bool IsEmpty() const { return width <= 0.f || height <= 0.f; }

    /// Edges count as inside, for both.
    bool Contains(Vector2 point) const {
        return point.x >= x && point.x <= XMax() && point.y >= y && point.y <= YMax();
    }
    bool Overlaps(const Rect& other) const {
        return other.XMax() >= x && other.x <= XMax() && other.YMax() >= y && other.y <= YMax();
    }

    /// Grown by `margin` on every side.
    Rect Expanded(float margin) const { return {x - margin, y - margin, width + 2.f * margin, height + 2.f * margin}; }
    Rect Union(const Rect& other) const;
    Rect Intersection(const Rect& other) const;

    bool operator==(const Rect&) const = default;
};

} // namespace Corvel
