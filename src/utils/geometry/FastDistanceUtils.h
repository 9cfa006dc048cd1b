#pragma once

#include "utils/geometry/FastInverseSqrUtils.h"

#include <algorithm>
#include <span>

/// Distances of 2D or 3D points without a square root. A squared distance of at most `epsilon` counts as none.
namespace Corvel::FastDistanceUtils {

using FastInverseSqrUtils::DefaultEpsilon;

template <class Vector>
float SqrDistanceOrZero(Vector a, Vector b, float epsilon) {
    const float distanceSq = SqrDistance(a, b);
    return distanceSq <= epsilon ? 0.f : distanceSq;
}

/// To within a thousandth.
template <class Vector>
float FastDistanceFrom(Vector a, Vector b, float epsilon = DefaultEpsilon) {
    const float distanceSq = SqrDistanceOrZero(a, b, epsilon);
    return distanceSq == 0.f ? 0.f : distanceSq * FastInverseSqrUtils::FastInvSqrt(distanceSq);
}

template <class Vector>
bool IsDistanceGreaterThan(Vector from, Vector to, float minDistance, float epsilon = DefaultEpsilon) {
    return SqrDistanceOrZero(from, to, epsilon) > minDistance * minDistance;
}

template <class Vector>
bool IsDistanceLessThan(Vector from, Vector to, float maxDistance, float epsilon = DefaultEpsilon) {
    return SqrDistanceOrZero(from, to, epsilon) < maxDistance * maxDistance;
}

/// The first of the farthest, or -1 for no points.
inline int FastFindFarthestIndexFrom(std::span<const Vector2> points, Vector2 target) {
    const auto farthest =
        std::ranges::max_element(points, {}, [target](Vector2 point) { return SqrDistance(point, target); });
    return points.empty() ? -1 : static_cast<int>(farthest - points.begin());
}

} // namespace Corvel::FastDistanceUtils
