#pragma once

#include "online/simulation/model/Types.h"

namespace Corvel::Simulation {

struct WallDistance {
    Fixed Distance;
    FixedVector2 InwardNormal;
};

/// A point of the wall, and the way into the arena from it.
struct WallPoint {
    FixedVector2 Point;
    FixedVector2 InwardNormal;
};

/// Questions about an arena's outline that look at every edge.
namespace ArenaGeometry {

/// The mean of the points when the polygon has no area.
FixedVector2 Centroid(PointSpan points);
WallPoint ClosestBoundaryPoint(PointSpan points, FixedVector2 point);
FixedVector2 InwardNormalOfEdge(PointSpan points, std::size_t edge);
/// How far the point is from its nearest wall point, and which way is inward from where it is.
WallDistance DistanceToWall(FixedVector2 point, bool isInside, const WallPoint& wall);
/// In lengths of the direction; zero when the ray hits nothing.
Fixed RayBoundaryDistance(PointSpan points, FixedVector2 origin, FixedVector2 direction);
bool IsSimplePolygon(PointSpan points);
bool IsConvex(PointSpan points);

} // namespace ArenaGeometry
} // namespace Corvel::Simulation
