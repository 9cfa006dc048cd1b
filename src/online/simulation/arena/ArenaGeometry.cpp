/*
 * Answers outline questions by walking the edges, where edge i runs from point i to the next and
 * the last one closes the loop. Nothing is cached, so the cost grows with the number of points,
 * and quadratically for the self-intersection test. Cross products give the side or turn, and
 * inward directions come from probing which side of an edge is inside, so either winding order
 * works.
 */
#include "online/simulation/arena/ArenaGeometry.h"

#include "online/simulation/geometry/ZoneGeometry.h"

#include <numeric>

namespace Corvel::Simulation::ArenaGeometry {
namespace {

using ZoneUtils::PointAfter;

// Step taken off an edge's midpoint to find out which side of it is inside.
constexpr Fixed NormalProbeOffset = Tiny;
/// Nearer the wall than this, the direction to it is rounding noise.
constexpr Fixed MinDistance = Fixed::FromRaw(1);

// Positive when c lies left of the line from a to b, negative when right, zero when the three are
// in line: (0,0), (1,0), (0,1) gives 1.
Fixed Orientation(FixedVector2 a, FixedVector2 b, FixedVector2 c) {
    return Cross(b - a, c - a);
}

// Strict on both sides, so an end point that lies on the line does not count. SegmentsIntersect
// catches such touches with its point-on-segment tests.
bool Straddles(FixedVector2 a, FixedVector2 b, FixedVector2 first, FixedVector2 second) {
    const Fixed firstSide = Orientation(a, b, first);
    const Fixed secondSide = Orientation(a, b, second);
    return (firstSide > 0 && secondSide < 0) || (firstSide < 0 && secondSide > 0);
}

bool SegmentsIntersect(FixedVector2 a, FixedVector2 b, FixedVector2 c, FixedVector2 d) {
    using ZoneUtils::IsPointOnSegment;
    return (Straddles(a, b, c, d) && Straddles(c, d, a, b)) || IsPointOnSegment(c, a, b) || IsPointOnSegment(d, a, b) ||
           IsPointOnSegment(a, c, d) || IsPointOnSegment(b, c, d);
}

// Solves origin + t * direction = a + s * (b - a). Here s is alongEdge / denominator, and it is
// checked against 0 to 1 without dividing, for either sign of the denominator. From (0,0) along
// (1,0) to the edge (2,-1)-(2,1), the denominator is 2, alongEdge is 1 and t is 4 / 2 = 2. A
// parallel edge has denominator 0 and gives no hit.
std::optional<Fixed> TryRaySegment(FixedVector2 origin, FixedVector2 direction, FixedVector2 a, FixedVector2 b) {
    const Fixed denominator = Cross(direction, b - a);
    const Fixed alongEdge = Cross(a - origin, direction);
    if (denominator == 0 || alongEdge < Min(denominator, 0) || alongEdge > Max(denominator, 0)) {
        return std::nullopt;
    }
    const Fixed alongRay = Cross(a - origin, b - a) / denominator;
    return alongRay >= 0 ? std::optional(alongRay) : std::nullopt;
}

} // namespace

FixedVector2 Centroid(PointSpan points) {
    if (points.empty()) {
        return {};
    }
    if (const auto centroid = ZoneUtils::TryCalculatePolygonCentroid(points)) {
        return *centroid;
    }
    return std::accumulate(points.begin(), points.end(), FixedVector2{}) / points.size();
}

WallPoint ClosestBoundaryPoint(PointSpan points, FixedVector2 point) {
    if (points.size() < 2) {
        return {point, FixedVector2::Up()};
    }
    const auto closest = ZoneUtils::ClosestPointOnPolygon(points, point);
    // The edge hit is the one before InsertIndex. Adding the size first keeps the unsigned
    // subtraction from wrapping: with 4 points, InsertIndex 0 gives edge 3, the closing one.
    return {closest.Point, InwardNormalOfEdge(points, (closest.InsertIndex + points.size() - 1) % points.size())};
}

FixedVector2 InwardNormalOfEdge(PointSpan points, std::size_t edge) {
    const FixedVector2 a = points[edge];
    const FixedVector2 b = PointAfter(points, edge);
    // Two equal points have no direction, so Up stands in for the normal.
    const FixedVector2 left = a == b ? FixedVector2::Up() : DirectionTo(a, b).TurnedLeft();
    return ZoneUtils::ContainsPoint(points, Midpoint(a, b) + left * NormalProbeOffset) ? left : -left;
}

WallDistance DistanceToWall(FixedVector2 point, bool isInside, const WallPoint& wall) {
    const Fixed distance = Distance(point, wall.Point);
    if (distance <= MinDistance) {
        return {distance, wall.InwardNormal};
    }
    // Both cases point into the arena: away from the wall for a point inside, towards it for a
    // point outside.
    return {distance, isInside ? DirectionTo(wall.Point, point) : DirectionTo(point, wall.Point)};
}

Fixed RayBoundaryDistance(PointSpan points, FixedVector2 origin, FixedVector2 direction) {
    std::optional<Fixed> nearest;
    for (std::size_t edge = 0; edge < points.size(); ++edge) {
        const auto hit = TryRaySegment(origin, direction, points[edge], PointAfter(points, edge));
        if (hit && (!nearest || *hit < *nearest)) {
            nearest = hit;
        }
    }
    // A ray that starts on an edge also gives 0, so a caller cannot tell that from a miss.
    return nearest.value_or(0);
}

bool IsSimplePolygon(PointSpan points) {
    for (std::size_t first = 0; first < points.size(); ++first) {
        // The closing edge is a neighbour of the first.
        const std::size_t end = first == 0 ? points.size() - 1 : points.size();
        // Starting two edges on skips the neighbour, which shares a point and would always count
        // as touching. A square leaves just the pairs 0-2 and 1-3.
        for (std::size_t second = first + 2; second < end; ++second) {
            if (SegmentsIntersect(points[first], PointAfter(points, first), points[second],
                                  PointAfter(points, second))) {
                return false;
            }
        }
    }
    return ZoneUtils::AreZonePointsValid(points);
}

bool IsConvex(PointSpan points) {
    bool turnsLeft = false;
    bool turnsRight = false;
    for (std::size_t index = 0; index < points.size(); ++index) {
        // Points in a straight line turn by 0 and set neither flag, so splitting edges does not
        // make a convex outline count as concave.
        const Fixed turn = Orientation(points[index], PointAfter(points, index), points[(index + 2) % points.size()]);
        turnsLeft |= turn > 0;
        turnsRight |= turn < 0;
    }
    return ZoneUtils::AreZonePointsValid(points) && !(turnsLeft && turnsRight);
}

} // namespace Corvel::Simulation::ArenaGeometry
