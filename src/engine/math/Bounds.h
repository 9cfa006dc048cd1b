#pragma once

#include "engine/math/Rect.h"

#include <cstdint>

namespace Corvel {

/// An axis-aligned box.
struct Bounds {
    Vector3 min;
    Vector3 max;

    static Bounds FromCenter(Vector3 center, Vector3 size);
    /// The smallest one that holds all the points; empty at the origin for none.
    static Bounds Around(std::span<const Vector3> points);

    Vector3 Center() const;
    Vector3 Size() const;
    Vector3 Extents() const;
    /// Its shadow on the x-y plane.
    Rect ToRect() const;

    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    Vector3 ClosestPoint(Vector3 point) const;

    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    /// The box that holds this one once it is transformed.
    Bounds Transformed(const Matrix4& affine) const;

    bool operator==(const Bounds&) const = default;
};

/// A box that something keeps, with a count that goes up whenever the box may have changed: one who worked something
/// out from the box learns from the count alone whether to work it out again.
struct RevisedBounds {
    Bounds box{};
    std::uint32_t revision = 0;

    void Set(const Bounds& bounds) {
        box = bounds;
        ++revision;
    }
};

} // namespace Corvel
