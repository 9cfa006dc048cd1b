/*
 * Builds, grows and tests boxes through their two corners, on the assumption that Min does not
 * exceed Max on either axis.
 */
#pragma once

#include "online/lockstep/math/FixedVector2.h"

namespace Corvel::Lockstep {

/// An axis-aligned box, edges included. It keeps its corners, since a centre and extents would round them.
struct FixedBounds2 {
    FixedVector2 Min;
    FixedVector2 Max;

    // Starts from a box of one point, so the corners may come in any order: (3, 1) and (1, 4) give
    // Min (1, 1) and Max (3, 4).
    static constexpr FixedBounds2 Spanning(FixedVector2 a, FixedVector2 b) { return FixedBounds2{a, a}.Including(b); }

    constexpr FixedVector2 Center() const { return Midpoint(Min, Max); }
    constexpr FixedVector2 Size() const { return Max - Min; }
    constexpr FixedVector2 Extents() const { return Size() * 0.5_fx; }

    constexpr FixedBounds2 Including(FixedVector2 point) const {
        return {{FixedMath::Min(Min.X, point.X), FixedMath::Min(Min.Y, point.Y)},
                {FixedMath::Max(Max.X, point.X), FixedMath::Max(Max.Y, point.Y)}};
    }
    // A negative margin shrinks the box; past half its size, Min would exceed Max.
    constexpr FixedBounds2 Grown(Fixed margin) const {
        return {Min - FixedVector2{margin, margin}, Max + FixedVector2{margin, margin}};
    }
    constexpr bool Contains(FixedVector2 point) const { return Intersects({point, point}); }
    // Touching edges count: [0, 2] and [2, 5] meet at 2. Contains relies on this, as its box has
    // no size.
    constexpr bool Intersects(const FixedBounds2& other) const {
        return Min.X <= other.Max.X && other.Min.X <= Max.X && Min.Y <= other.Max.Y && other.Min.Y <= Max.Y;
    }
    constexpr FixedVector2 Clamp(FixedVector2 point) const {
        return {FixedMath::Clamp(point.X, Min.X, Max.X), FixedMath::Clamp(point.Y, Min.Y, Max.Y)};
    }

    friend constexpr bool operator==(const FixedBounds2&, const FixedBounds2&) = default;
};

} // namespace Corvel::Lockstep
