#pragma once

#include "online/simulation/model/Types.h"

#include <optional>

/// Questions about a polygon of either orientation, and about polylines.
namespace Corvel::Simulation::ZoneUtils {

/// The point of an outline nearest to some other point.
struct OutlinePoint {
    FixedVector2 Point;
    /// The end of the nearest edge that the point lies closer to.
    std::size_t ClosestIndex = 0;
    /// The index after the nearest edge's start.
    std::size_t InsertIndex = 0;
    /// The nearest edge's unit left normal, when it was asked for.
    FixedVector2 Normal;
};

constexpr bool AreZonePointsValid(PointSpan points) {
    return points.size() > 2;
}
/// The end of the edge that starts at this index.
constexpr FixedVector2 PointAfter(PointSpan points, std::size_t index) {
    return points[index + 1 == points.size() ? 0 : index + 1];
}

Fixed CalculatePolygonArea(PointSpan points);
FixedBounds2 CalculatePolygonBounds(PointSpan points);
std::optional<FixedVector2> TryCalculatePolygonCentroid(PointSpan points);
/// A point that lies inside even a concave outline.
std::optional<FixedVector2> TryFindInteriorPoint(PointSpan points);

/// Points on an edge count as inside.
bool ContainsPoint(PointSpan points, FixedVector2 point);
/// Points on an edge may count either way.
bool IsPointInsideFast(PointSpan points, FixedVector2 point);
bool IsPointOnSegment(FixedVector2 point, FixedVector2 a, FixedVector2 b);
/// Whether a ray from the point towards +X crosses the edge: a point is inside when an odd number do.
bool CrossesRightOf(FixedVector2 point, FixedVector2 a, FixedVector2 b);
/// Inside the polygon, or no farther than `distance` from its outline.
bool IsInsideOrNear(PointSpan points, FixedVector2 point, Fixed distance);

FixedVector2 ClosestPointOnEdge(FixedVector2 point, FixedVector2 a, FixedVector2 b);
OutlinePoint ClosestPointOnPolygon(PointSpan polygon, FixedVector2 point);
OutlinePoint ClosestPointOnPolygonWithNormal(PointSpan polygon, FixedVector2 point);
Fixed DistanceSquaredToOutline(PointSpan polygon, FixedVector2 point);

/// The first of the nearest. The list must not be empty.
std::size_t NearestPointIndex(PointSpan points, FixedVector2 point);
FixedVector2 NearestPoint(PointSpan points, FixedVector2 point);
/// The largest Fixed for an empty list.
Fixed NearestPointDistanceSquared(PointSpan points, FixedVector2 point);
Fixed NearestPointDistance(PointSpan points, FixedVector2 point);
/// Where the edge from start to end begins in its path, the closing edge of an outline included. A trail that ran over
/// its own points again holds a point twice, but each edge once. Throws when the path has no such edge.
int GetEdgeIndex(PointSpan points, FixedVector2 start, FixedVector2 end);
Fixed PolylineLength(PointSpan points);

/// Counter-clockwise from +X.
PointList GetPointsOnCircle(Fixed radius, int pointCount, FixedVector2 center);

} // namespace Corvel::Simulation::ZoneUtils
