#pragma once

#include "engine/math/Segment.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <optional>
#include <span>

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

/// What of a closed outline lies over a region: the edges that may meet it, in any order, and the outline's winding
/// number round a point of it. Two outlines with the same footprint wind alike round every point of the region, as the
/// winding changes only where an edge is crossed, so a boolean operation with a shape inside the region gives the same
/// ground with either.
struct OutlineFootprint {
    std::uint64_t EdgeSum = 0;
    std::uint64_t EdgeMix = 0;
    std::uint32_t EdgeCount = 0;
    int Winding = 0;

    bool operator==(const OutlineFootprint&) const = default;
};

/// The length of an open line: the sum of its segments, 0 for fewer than two points.
float PolylineLength(PointSpan line);

/// The first of the nearest points of an open line; none for fewer than two points.
std::optional<NearestPoint> NearestOnPolyline(PointSpan line, Vector2 point);
/// The same for the closed outline of a polygon.
std::optional<NearestPoint> NearestOnOutline(PointSpan polygon, Vector2 point);

} // namespace Corvel
