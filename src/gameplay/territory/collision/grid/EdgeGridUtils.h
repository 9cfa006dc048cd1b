#pragma once

#include "engine/math/Segment.h"

/// The contact tests of the collision world.
namespace Corvel::EdgeGridUtils {

/// Touching counts.
inline bool CircleLineOverlap(Vector2 a, Vector2 b, Vector2 center, float radius) {
    return NearestOnSegment(center, a, b).DistanceSq <= radius * radius;
}

inline float SegmentSegmentDistanceSq(Vector2 a0, Vector2 a1, Vector2 b0, Vector2 b1) {
    return NearestBetweenSegments(a0, a1, b0, b1).DistanceSq;
}

} // namespace Corvel::EdgeGridUtils
