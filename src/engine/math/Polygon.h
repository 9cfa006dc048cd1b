#pragma once

#include "engine/math/Extent.h"
#include "engine/math/Segment.h"
#include "engine/math/Vector.h"

#include <optional>
#include <span>
#include <vector>

namespace Corvel {

/// Points that somebody else owns. As a polygon, its last point joins its first.
using PointSpan = std::span<const Vector2>;

/// Positive for a counter-clockwise polygon, and zero for fewer than three points.
double PolygonSignedArea(PointSpan polygon);

/// Whether a ray from `point` toward +x crosses an edge. An edge owns its lower end but not its upper one.
inline bool RayCrossesEdge(Vector2 point, Vector2 a, Vector2 b) {
    return (point.y < a.y) != (point.y < b.y) && point.x < a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y);
}

/// The even-odd rule. A square holds its lower and left edges, but not the other two.
bool PolygonContains(PointSpan polygon, Vector2 point);

/// The part of a polygon inside a box, edges included. Where the outline leaves the box and comes back, the box's
/// edge joins the two points, so that pieces the box parts stay one path, joined by seams of no width: the path holds
/// the same ground as the polygon inside the box. Empty when nothing of it is inside. `clipped` may be the polygon.
void ClipPolygonToBox(PointSpan polygon, const Extent& box, std::vector<Vector2>& clipped);

/// The length of an open line: the sum of its segments, 0 for fewer than two points.
float PolylineLength(PointSpan line);

/// The first of the nearest points of an open line; none for fewer than two points.
std::optional<NearestPoint> NearestOnPolyline(PointSpan line, Vector2 point);
/// The same for the closed outline of a polygon.
std::optional<NearestPoint> NearestOnOutline(PointSpan polygon, Vector2 point);

} // namespace Corvel
