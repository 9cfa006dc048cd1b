/*
 * An arena with an arbitrary outline, which answers most point queries through an acceleration
 * grid. Reshape is the single route by which points enter: it stores them, drops the old grid and
 * measures the centre, area and bounding radius again. The grid is rebuilt from the current points
 * at the next query that needs it. Clamping and wall normals combine the grid's nearest wall point
 * with the geometry helpers.
 */
#include "online/simulation/arena/PolygonArena.h"

#include "online/simulation/geometry/ZoneGeometry.h"

namespace Corvel::Simulation {
namespace {

// Splits long edges into equal pieces. An edge of 4 units needs ceil(4 / 1.6) = 3 pieces and
// yields its start and two points between; its end is added as the start of the next edge.
PointList EnsureMaxEdgeLength(PointSpan points) {
    PointList resampled;
    for (std::size_t index = 0; index < points.size(); ++index) {
        const FixedVector2 edge = ZoneUtils::PointAfter(points, index) - points[index];
        // At least one piece, or the start of a zero-length edge would be dropped.
        const int pieces = std::max(CeilToInt(edge.Magnitude() / ArenaConfig::MaxEdgeLength), 1);
        for (int piece = 0; piece < pieces; ++piece) {
            resampled.push_back(points[index] + edge * piece / pieces);
        }
    }
    return resampled;
}

} // namespace

PolygonArena::PolygonArena(PointList points, std::optional<FixedVector2> customCenter, Fixed cornerSmoothing)
    : _customCenter(customCenter), _cornerSmoothing(cornerSmoothing) {
    Reshape(std::move(points));
}

// SetPoints must come first, because the other values are read from Points(), and the centre must
// be known before the radius is measured from it. A custom centre survives reshaping; otherwise
// the centroid is taken again.
void PolygonArena::Reshape(PointList points) {
    SetPoints(std::move(points));
    _grid.reset();
    _center = _customCenter.value_or(ArenaGeometry::Centroid(Points()));
    _area = ZoneUtils::CalculatePolygonArea(Points());
    _boundingRadius = 0;
    for (const FixedVector2 point : Points()) {
        _boundingRadius = Max(_boundingRadius, Distance(_center, point));
    }
}

// ScaleTo passes the arena's own centre, so a custom centre stays where it is. The radius is
// measured again from the scaled points and can differ from the target by rounding.
void PolygonArena::ApplyScale(FixedVector2 center, Fixed factor, Fixed, bool resampleEdges) {
    PointList scaled;
    for (const FixedVector2 point : Points()) {
        scaled.push_back(center + (point - center) * factor);
    }
    Reshape(resampleEdges ? EnsureMaxEdgeLength(scaled) : scaled);
}

// The first query writes _grid even on a const arena, so it must not overlap with another thread's
// query. The reference lasts until the next Reshape.
const ArenaAccelerationGrid& PolygonArena::Grid() const {
    if (!_grid) {
        _grid.emplace(PointList(Points().begin(), Points().end()), _cornerSmoothing);
    }
    return *_grid;
}

std::unique_ptr<ArenaConfig> PolygonArena::Clone() const {
    // A grid that is already built is copied along with the outline.
    return std::make_unique<PolygonArena>(*this);
}

FixedVector2 PolygonArena::Center() const {
    return _center;
}

Fixed PolygonArena::Area() const {
    return _area;
}

Fixed PolygonArena::BoundingRadius() const {
    return _boundingRadius;
}

bool PolygonArena::Contains(FixedVector2 point) const {
    return Grid().Contains(point);
}

Fixed PolygonArena::DistanceToBoundary(FixedVector2 point) const {
    return Distance(point, SnapToBoundary(point));
}

WallDistance PolygonArena::DistanceToBoundaryWithNormal(FixedVector2 point) const {
    return ArenaGeometry::DistanceToWall(point, Contains(point), Grid().ClosestBoundaryPoint(point));
}

FixedVector2 PolygonArena::SmoothInwardNormal(FixedVector2 point) const {
    // Where the grid has no blended normal to give, the direction from the nearest wall point is
    // used.
    const auto blended = Grid().SmoothInwardNormal(point);
    return blended ? *blended : DistanceToBoundaryWithNormal(point).InwardNormal;
}

FixedVector2 PolygonArena::ClampInside(FixedVector2 point, Fixed margin) const {
    margin = Max(margin, 0);
    const bool isInside = Contains(point);
    // The quick test spares points well inside the wall search. It can miss some of them, so the
    // exact gap is compared below.
    if (isInside && IsFartherThan(point, margin)) {
        return point;
    }
    const WallPoint wall = Grid().ClosestBoundaryPoint(point);
    const WallDistance gap = ArenaGeometry::DistanceToWall(point, isInside, wall);
    if (isInside && gap.Distance >= margin) {
        return point;
    }
    // The normal points inward from either side, so a point outside is carried through the wall.
    // With the wall at x = 10, the interior to its left and margin 0.1, (12,0) lands on (9.9,0).
    const FixedVector2 inset = wall.Point + gap.InwardNormal * margin;
    // In a narrow part the inset can come out beyond the opposite wall; the wall point is then the
    // answer, without the margin.
    return Contains(inset) ? inset : wall.Point;
}

Fixed PolygonArena::BoundaryDistanceFromCenter(FixedVector2 direction) const {
    // The ray is measured in lengths of the direction, so pass a unit vector to get world units.
    const Fixed distance = ArenaGeometry::RayBoundaryDistance(Points(), _center, direction);
    if (distance > 0) {
        return distance;
    }
    SimulationLog::Error("[ArenaConfig] Boundary ray from Center {} along {} missed (center outside arena?); falling "
                         "back to BoundingRadius {}.",
                         _center, direction, _boundingRadius);
    return _boundingRadius;
}

bool PolygonArena::IsFartherThan(FixedVector2 point, Fixed threshold) const {
    return Grid().IsFartherThan(point, threshold);
}

bool PolygonArena::IsRegionFullyInside(const FixedBounds2& region) const {
    return Grid().IsRegionInterior(region);
}

std::optional<FixedVector2> PolygonArena::TryOverflowBorderPoint(FixedVector2 point, Fixed amount) const {
    if (!IsNearWall(point, OverflowThreshold)) {
        return std::nullopt;
    }
    const WallPoint wall = Grid().ClosestBoundaryPoint(point);
    // The normal points inward, so subtracting it moves outward. Amount 1 gives the wall point
    // itself; 1.5 with a bounding radius of 20 goes 10 units out.
    return wall.Point - wall.InwardNormal * (_boundingRadius * (amount - 1));
}

FixedVector2 PolygonArena::SnapToBoundary(FixedVector2 point) const {
    return Grid().ClosestBoundaryPoint(point).Point;
}

std::optional<std::size_t> PolygonArena::TryFindNearestBoundaryVertex(FixedVector2 point) const {
    return Grid().TryFindNearestBoundaryVertex(point);
}

} // namespace Corvel::Simulation
