/*
 * Answers geometric questions with fixed-point sums over the edges of a point list, which is read
 * as a closed outline except in PolylineLength. The inside tests count how many edges a ray
 * towards +X crosses, and CrossesHeight decides for them which edges reach the ray's height. The
 * distance questions rest on ProjectOntoEdge, through ClosestPointOnPolygon, which also yields the
 * indices for inserting a point. Nothing is kept between calls, and lists too short for an answer
 * get zero, false, an empty optional or a fallback value, save where a point or an edge is
 * required.
 */
#include "online/simulation/geometry/ZoneGeometry.h"

#include <algorithm>

namespace Corvel::Simulation::ZoneUtils {
namespace {

/// How far along the edge its point nearest to `point` lies, from 0 to 1.
Fixed ProjectOntoEdge(FixedVector2 point, FixedVector2 a, FixedVector2 b) {
    // The dot product over the squared length gives the fraction: from (0,0) to (4,0), the point
    // (1,3) gives 4 / 16 = 0.25. An edge of no length answers 0 before the division.
    const Fixed along = Dot(point - a, b - a);
    const Fixed lengthSquared = DistanceSquared(a, b);
    if (along <= 0 || lengthSquared == 0) {
        return 0;
    }
    return along >= lengthSquared ? Fixed(1) : along / lengthSquared;
}

// An end exactly at y counts as not above it, so a vertex shared by a rising pair of edges is
// counted once: at y = 2, the edge from 0 to 2 does not cross and the one from 2 to 4 does.
bool CrossesHeight(FixedVector2 a, FixedVector2 b, Fixed y) {
    return (a.Y > y) != (b.Y > y);
}

// Call it only when CrossesHeight holds, since a level edge would divide by zero.
Fixed CrossingX(FixedVector2 a, FixedVector2 b, Fixed y) {
    return a.X + (b.X - a.X) * (y - a.Y) / (b.Y - a.Y);
}

} // namespace

// Adds up the cross products of neighbouring points: a 2 by 2 square at the origin gives 0 + 4 + 4
// + 0 = 8, halved to 4. Fewer than three points have no area.
Fixed CalculatePolygonArea(PointSpan points) {
    Fixed twiceArea;
    for (std::size_t index = 0; AreZonePointsValid(points) && index < points.size(); ++index) {
        twiceArea += Cross(points[index], PointAfter(points, index));
    }
    return Abs(twiceArea / 2);
}

FixedBounds2 CalculatePolygonBounds(PointSpan points) {
    // Starting from the first point keeps the origin out of the bounds of a polygon that lies
    // elsewhere.
    FixedBounds2 bounds = points.empty() ? FixedBounds2{} : FixedBounds2{points.front(), points.front()};
    for (const FixedVector2 point : points) {
        bounds = bounds.Including(point);
    }
    return bounds;
}

std::optional<FixedVector2> TryCalculatePolygonCentroid(PointSpan points) {
    Fixed twiceArea;
    FixedVector2 moment;
    for (std::size_t index = 0; index < points.size(); ++index) {
        const Fixed cross = Cross(points[index], PointAfter(points, index));
        twiceArea += cross;
        moment += (points[index] + PointAfter(points, index)) * cross;
    }
    // The division below needs an area that is not close to zero.
    if (!AreZonePointsValid(points) || Abs(twiceArea) < Tiny) {
        return std::nullopt;
    }
    // Both sums change sign with the orientation, so the quotient does not. The 2 by 2 square at
    // the origin has a moment of (24,24) and a divisor of 24, which gives (1,1).
    return moment / (twiceArea * 3);
}

// Cuts the outline with a level line through the middle of its bounds and takes the middle of the
// widest stretch inside.
std::optional<FixedVector2> TryFindInteriorPoint(PointSpan points) {
    const Fixed y = CalculatePolygonBounds(points).Center().Y;
    std::vector<Fixed> crossings;
    for (std::size_t index = 0; index < points.size(); ++index) {
        if (CrossesHeight(points[index], PointAfter(points, index), y)) {
            crossings.push_back(CrossingX(points[index], PointAfter(points, index), y));
        }
    }
    std::ranges::sort(crossings);

    Fixed widest;
    FixedVector2 candidate;
    // Sorted crossings pair up as entry and exit: 0, 1, 3, 7 give the stretches 0 to 1 and 3 to 7,
    // so the candidate lies at 5.
    for (std::size_t index = 0; index + 1 < crossings.size(); index += 2) {
        if (crossings[index + 1] - crossings[index] > widest) {
            widest = crossings[index + 1] - crossings[index];
            candidate = {(crossings[index] + crossings[index + 1]) / 2, y};
        }
    }
    return widest > 0 && ContainsPoint(points, candidate) ? std::optional(candidate) : std::nullopt;
}

bool ContainsPoint(PointSpan points, FixedVector2 point) {
    if (!AreZonePointsValid(points)) {
        return false;
    }
    bool isInside = false;
    // Starting from the last point brings in the closing edge.
    FixedVector2 a = points.back();
    for (const FixedVector2 b : points) {
        if (IsPointOnSegment(point, a, b)) {
            return true;
        }
        isInside ^= CrossesRightOf(point, a, b);
        a = b;
    }
    return isInside;
}

bool IsPointInsideFast(PointSpan points, FixedVector2 point) {
    if (!AreZonePointsValid(points)) {
        return false;
    }
    bool isInside = false;
    FixedVector2 a = points.back();
    for (const FixedVector2 b : points) {
        if (CrossesHeight(a, b, point.Y)) {
            const Fixed side = Cross(b - a, point - a);
            // Tells the side by the sign of a cross product instead of dividing as CrossingX does.
            // The sign is read the other way round for a falling edge.
            isInside ^= b.Y > a.Y ? side >= 0 : side <= 0;
        }
        a = b;
    }
    return isInside;
}

bool IsPointOnSegment(FixedVector2 point, FixedVector2 a, FixedVector2 b) {
    // The cross product is near zero along the whole endless line, so the box limits it to the
    // segment. One raw unit of rounding error is let through.
    return FixedBounds2::Spanning(a, b).Contains(point) && Abs(Cross(b - a, point - a)) < Fixed::FromRaw(2);
}

bool CrossesRightOf(FixedVector2 point, FixedVector2 a, FixedVector2 b) {
    return CrossesHeight(a, b, point.Y) && point.X <= CrossingX(a, b, point.Y);
}

bool IsInsideOrNear(PointSpan points, FixedVector2 point, Fixed distance) {
    // The size check matters because ClosestPointOnPolygon hands back the point itself for fewer
    // than two points, which would make the distance zero.
    return ContainsPoint(points, point) ||
           (distance > 0 && AreZonePointsValid(points) && DistanceSquaredToOutline(points, point) <= Square(distance));
}

FixedVector2 ClosestPointOnEdge(FixedVector2 point, FixedVector2 a, FixedVector2 b) {
    return a + (b - a) * ProjectOntoEdge(point, a, b);
}

OutlinePoint ClosestPointOnPolygon(PointSpan polygon, FixedVector2 point) {
    OutlinePoint best{point, 0, 0, {}};
    Fixed bestDistance = Fixed::MaxValue();
    for (std::size_t index = 0; polygon.size() >= 2 && index < polygon.size(); ++index) {
        const FixedVector2 a = polygon[index];
        const FixedVector2 b = PointAfter(polygon, index);
        const Fixed t = ProjectOntoEdge(point, a, b);
        const FixedVector2 closest = a + (b - a) * t;
        if (const Fixed distance = DistanceSquared(point, closest); distance < bestDistance) {
            // The strict comparison keeps the first of equally near edges. At t = 0.5 the edge's
            // end is chosen as the closest index.
            const std::size_t next = (index + 1) % polygon.size();
            bestDistance = distance;
            best = {closest, t >= 0.5_fx ? next : index, next, {}};
        }
    }
    return best;
}

OutlinePoint ClosestPointOnPolygonWithNormal(PointSpan polygon, FixedVector2 point) {
    OutlinePoint closest = ClosestPointOnPolygon(polygon, point);
    if (polygon.size() < 2) {
        return closest;
    }
    // InsertIndex is the end of the nearest edge, so one step back, wrapping round, is its start.
    const FixedVector2 start = polygon[(closest.InsertIndex + polygon.size() - 1) % polygon.size()];
    // An edge too short to have a direction falls back to the direction from the outline to the
    // point, and then to up.
    for (const FixedVector2 normal :
         {(polygon[closest.InsertIndex] - start).TurnedLeft(), point - closest.Point, FixedVector2::Up()}) {
        if (normal.Magnitude() >= Fixed::FromRaw(2)) {
            closest.Normal = normal.Normalized();
            break;
        }
    }
    return closest;
}

Fixed DistanceSquaredToOutline(PointSpan polygon, FixedVector2 point) {
    return DistanceSquared(point, ClosestPointOnPolygon(polygon, point).Point);
}

std::size_t NearestPointIndex(PointSpan points, FixedVector2 point) {
    Require(!points.empty(), "There is no point to choose from.");
    std::size_t nearest = 0;
    Fixed nearestDistance = Fixed::MaxValue();
    for (std::size_t index = 0; index < points.size(); ++index) {
        if (const Fixed distance = DistanceSquared(points[index], point); distance < nearestDistance) {
            nearestDistance = distance;
            nearest = index;
        }
    }
    return nearest;
}

FixedVector2 NearestPoint(PointSpan points, FixedVector2 point) {
    return points[NearestPointIndex(points, point)];
}

Fixed NearestPointDistanceSquared(PointSpan points, FixedVector2 point) {
    return points.empty() ? Fixed::MaxValue() : DistanceSquared(NearestPoint(points, point), point);
}

Fixed NearestPointDistance(PointSpan points, FixedVector2 point) {
    return Sqrt(NearestPointDistanceSquared(points, point));
}

int GetEdgeIndex(PointSpan points, FixedVector2 start, FixedVector2 end) {
    for (std::size_t index = 0; index < points.size(); ++index) {
        // Points must match exactly. In a path A, B, C the edge from C to A is found at index 2.
        if (points[index] == start && points[index + 1 < points.size() ? index + 1 : 0] == end) {
            return static_cast<int>(index);
        }
    }
    Lockstep::Fail("Point not found in path points");
}

Fixed PolylineLength(PointSpan points) {
    Fixed length;
    for (std::size_t index = 1; index < points.size(); ++index) {
        length += Distance(points[index - 1], points[index]);
    }
    return length;
}

PointList GetPointsOnCircle(Fixed radius, int pointCount, FixedVector2 center) {
    PointList points;
    for (int index = 0; index < pointCount; ++index) {
        points.push_back(center + FixedVector2::FromAngle(TwoPi * index / pointCount) * radius);
    }
    return points;
}

} // namespace Corvel::Simulation::ZoneUtils
