#pragma once

#include "engine/math/Vector.h"

#include <algorithm>
#include <optional>

namespace Corvel {

/// Twice the signed area of a triangle, exact enough to be trusted for its sign: positive when `point` lies to the
/// left of the line from `from` to `to`.
inline double Orientation(Vector2 from, Vector2 to, Vector2 point) {
    return (double{to.x} - from.x) * (double{point.y} - from.y) - (double{to.y} - from.y) * (double{point.x} - from.x);
}

/// Segments that only touch, or lie along each other, do not cross.
inline bool SegmentsProperlyCross(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2) {
    return Orientation(b1, b2, a1) * Orientation(b1, b2, a2) < 0.0 &&
           Orientation(a1, a2, b1) * Orientation(a1, a2, b2) < 0.0;
}

inline Vector2 ClosestPointOnSegment(Vector2 point, Vector2 start, Vector2 end) {
    const Vector2 along = end - start;
    const float lengthSq = SqrMagnitude(along);
    if (lengthSq <= 0.f) {
        return start;
    }
    return start + along * std::clamp(Dot(point - start, along) / lengthSq, 0.f, 1.f);
}

/// A point of a shape, with its squared distance from whatever was asked about.
struct NearestPoint {
    Vector2 Point{};
    float DistanceSq = 0.f;
};

inline NearestPoint NearestOnSegment(Vector2 point, Vector2 start, Vector2 end) {
    const Vector2 closest = ClosestPointOnSegment(point, start, end);
    return {closest, SqrDistance(point, closest)};
}

/// The point of the second segment that is nearest to the first.
NearestPoint NearestBetweenSegments(Vector2 firstStart, Vector2 firstEnd, Vector2 secondStart, Vector2 secondEnd);

/// A circle travelling along a unit direction. A radius of zero makes it a ray.
struct CircleSweep {
    Vector2 Origin{};
    Vector2 Direction{};
    float MaxDistance = 0.f;
    float Radius = 0.f;
};

/// How far a sweep travelled, and the point that it touched.
struct SweepImpact {
    float Distance = 0.f;
    Vector2 Contact{};
};

std::optional<SweepImpact> SweepAgainstPoint(const CircleSweep& sweep, Vector2 point);
/// A circle that touches the segment from the start has an impact at distance zero.
std::optional<SweepImpact> SweepAgainstSegment(const CircleSweep& sweep, Vector2 start, Vector2 end);

} // namespace Corvel
