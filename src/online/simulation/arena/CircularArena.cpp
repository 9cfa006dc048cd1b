/*
 * A round arena centred on the origin, with most answers taken from the point's distance to it.
 * The outline polygon is regenerated whenever the radius or segment count changes, and it lies
 * within the true circle. Containment, clamping and wall distance therefore use the circle, while
 * the region test uses the smaller inradius so that its answer holds for the polygon too.
 */
#include "online/simulation/arena/CircularArena.h"

#include "online/simulation/geometry/ZoneGeometry.h"

namespace Corvel::Simulation {

CircularArena::CircularArena(Fixed radius, int segmentCount) : _radius(radius), _segmentCount(segmentCount) {
    GeneratePoints();
}

void CircularArena::SetSegmentCount(int segmentCount) {
    _segmentCount = segmentCount;
    GeneratePoints();
}

void CircularArena::GeneratePoints() {
    // Enough points to keep edges within MaxEdgeLength, and at least a triangle. Radius 30 needs
    // 118, so the default 128 stands; radius 40 needs 158 and gets them.
    const int count = std::max({_segmentCount, CeilToInt(TwoPi * _radius / MaxEdgeLength), 3});
    SetPoints(ZoneUtils::GetPointsOnCircle(_radius, count, {}));
}

// The target radius is taken as it is, which avoids the rounding of a multiplied factor. The
// outline is generated anew, so resampling has nothing to add.
void CircularArena::ApplyScale(FixedVector2, Fixed, Fixed targetRadius, bool) {
    _radius = targetRadius;
    GeneratePoints();
}

Fixed CircularArena::Inradius() const {
    // An edge's midpoint is the polygon's nearest point to the centre, at radius * cos(pi /
    // count). Radius 30 with 128 points gives about 29.99, or 29.97 after the default margin.
    return Max(0, _radius * Cos(Pi / Points().size()) - Margin);
}

std::unique_ptr<ArenaConfig> CircularArena::Clone() const {
    return std::make_unique<CircularArena>(*this);
}

FixedVector2 CircularArena::Center() const {
    return {};
}

Fixed CircularArena::Area() const {
    return Pi * Square(_radius);
}

Fixed CircularArena::BoundingRadius() const {
    return _radius;
}

bool CircularArena::Contains(FixedVector2 point) const {
    return point.SqrMagnitude() <= Square(_radius);
}

Fixed CircularArena::DistanceToBoundary(FixedVector2 point) const {
    return Abs(_radius - point.Magnitude());
}

WallDistance CircularArena::DistanceToBoundaryWithNormal(FixedVector2 point) const {
    return {DistanceToBoundary(point), SmoothInwardNormal(point)};
}

FixedVector2 CircularArena::SmoothInwardNormal(FixedVector2 point) const {
    // The centre has no direction to the wall, so Up is used.
    return point.IsZero() ? FixedVector2::Up() : -point.Normalized();
}

FixedVector2 CircularArena::ClampInside(FixedVector2 point, Fixed margin) const {
    const Fixed limit = _radius - margin;
    return point.SqrMagnitude() > Square(limit) ? point.Normalized() * limit : point;
}

Fixed CircularArena::BoundaryDistanceFromCenter(FixedVector2) const {
    return _radius;
}

bool CircularArena::IsFartherThan(FixedVector2 point, Fixed threshold) const {
    const Fixed distanceSquared = point.SqrMagnitude();
    // Without the clamp to 0, a threshold above the radius would square to a positive limit:
    // radius 30 and threshold 40 would call points within 10 of the centre farther than 40.
    return distanceSquared < Square(Max(_radius - threshold, 0)) || distanceSquared > Square(_radius + threshold);
}

bool CircularArena::IsRegionFullyInside(const FixedBounds2& region) const {
    // The largest absolute X and Y reach at least as far as any corner of the region, so testing
    // this one point covers it all.
    const FixedVector2 corner{Max(Abs(region.Min.X), Abs(region.Max.X)), Max(Abs(region.Min.Y), Abs(region.Max.Y))};
    return corner.SqrMagnitude() < Square(Inradius());
}

std::optional<FixedVector2> CircularArena::TryOverflowBorderPoint(FixedVector2 point, Fixed amount) const {
    return IsNearWall(point, OverflowThreshold) ? std::optional(point.Normalized() * _radius * amount) : std::nullopt;
}

FixedVector2 CircularArena::SnapToBoundary(FixedVector2 point) const {
    return point.Normalized() * _radius;
}

std::optional<std::size_t> CircularArena::TryFindNearestBoundaryVertex(FixedVector2 point) const {
    const std::size_t count = Points().size();
    // Assumes vertices evenly spaced from angle zero. The last modulo handles rounding up to the
    // count: with 128 points, 359 degrees gives 127.6, rounds to 128 and wraps to vertex 0.
    return static_cast<std::size_t>(RoundToInt(Repeat(point.Angle(), TwoPi) * count / TwoPi)) % count;
}

} // namespace Corvel::Simulation
