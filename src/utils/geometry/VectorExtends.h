#pragma once

#include "engine/math/Vector.h"

#include <span>
#include <vector>

/// The outlines of the shapes that gameplay paints and tests. An outline is closed without repeating its first point.
/// The NonAlloc forms fill a list that the caller keeps.
namespace Corvel::VectorExtends {

/// Leaves the number of points to follow from the shape's size.
inline constexpr int AutomaticQuality = -1;

int ArraySizeForCirclePoints(float radius, int quality = AutomaticQuality);
/// From the right of the centre, clockwise unless reversed.
std::vector<Vector2> GetCirclePoints(Vector2 position, float radius, int quality = AutomaticQuality,
                                     bool reverse = false);
/// Fills every slot.
void GetCirclePointsNonAlloc(std::span<Vector2> points, Vector2 position, float radius, bool reverse = false);
/// Replaces the list's content with `count` points.
void GetCirclePointsNonAlloc(std::vector<Vector2>& points, int count, Vector2 position, float radius,
                             bool reverse = false);

/// Four corners, starting left of `start`; none for a segment without length or width.
std::vector<Vector2> GetSegmentRectangle(Vector2 start, Vector2 end, float halfWidth);

int GetArraySizeForConePoints(float innerOffset, float outerRadius, int innerQuality = AutomaticQuality,
                              int outerQuality = AutomaticQuality);
/// Appends the outer arc, left to right in `outerQuality` steps, and closes it behind `position`: with the apex when
/// `count` is one more than `outerQuality`, or with an inner arc when it is larger. `count` is the cone's array size.
void GetConePointsNonAlloc(std::vector<Vector2>& points, int count, int outerQuality, Vector2 position,
                           Vector2 direction, float angleDegrees, float innerOffset, float outerRadius);

/// Replaces `result` with the source, centred on `center`, scaled and turned by a random angle. Answers its size.
int TransformShapePointsNonAlloc(std::span<const Vector2> source, Vector2 center, float size,
                                 std::vector<Vector2>& result);

} // namespace Corvel::VectorExtends
