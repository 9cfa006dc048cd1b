/*
 * Answers overlap, sweep and nearest-point questions about a shape held as links, the segments of
 * its outlines, in an index. The setters fill that index and the radius; most questions then take
 * from it the links near an area and measure the distance to each. Distance to the links is not
 * enough for a filled shape, whose middle may be far from all of them, so the overlap tests also
 * ask whether a point is enclosed.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvel {
namespace {

/// Lines that cross are this close after rounding.
constexpr float TouchTolerance = 1e-4f;
/// More than a box grown in two steps can differ from one grown in one, within the arena.
constexpr float GrowthSlack = 1e-3f;

} // namespace

void ColliderShape::Clear() {
    _outlines.Clear();
    _laterOutlines.clear();
    _radius = 0.f;
    _filled = false;
}

void ColliderShape::SetCircle(Vector2 center, float radius) {
    // The same point twice makes one link of no length, so that a circle goes through the same
    // tests as a line.
    const Vector2 ends[] = {center, center};
    SetLine(ends, radius);
}

void ColliderShape::MoveCircle(Vector2 center, float radius) {
    _outlines.MovePoint(center);
    _radius = radius;
}

void ColliderShape::SetLine(PointSpan points, float radius) {
    Clear();
    // With fewer points there is no link, and the shape is left empty with no radius.
    if (points.size() >= 2) {
        _outlines.Add(points, /*closed=*/false);
        _radius = radius;
    }
}

void ColliderShape::AddOutline(PointSpan points) {
    if (points.size() >= 3) {
        if (!IsEmpty()) {
            // Noted before the links are added: if the first outline made 4 links, the second is
            // noted as starting at 4. The first starts at 0 and is not noted.
            _laterOutlines.push_back(static_cast<std::uint32_t>(Links().size()));
        }
        _outlines.Add(points, /*closed=*/true);
        _filled = true;
    }
}

bool ColliderShape::OverlapsCircle(Vector2 center, float radius) const {
    const float reach = _radius + radius;
    if (_filled && reach == 0.f) {
        // A point, as a zone is asked about: the links that it may lie on are among those that tell whether it is
        // inside.
        return _outlines.EnclosesOrTouches(
            center, [center](Vector2 start, Vector2 end) { return IsWithin(start, end, 0.f, center, center); });
    }
    return Encloses(center) || OutlinesAreWithin(reach, center, center);
}

void ColliderShape::LinksNear(const Extent& area, std::vector<OutlineIndex::Link>& links) const {
    // Only this shape's own radius is added, so the area must already hold the circles whole, with
    // their radii.
    _outlines.ForEachNear(area.Grown(_radius + GrowthSlack),
                          [&links](const OutlineIndex::Link& link) { links.push_back(link); });
}

// The links whose boxes meet the circle's reach are among those near the area, and each gets the test that
// `OutlinesAreWithin` gives it.
bool ColliderShape::OverlapsCircle(Vector2 center, float radius, std::span<const OutlineIndex::Link> near) const {
    const float reach = _radius + radius;
    const Extent box = Extent::Between(center, center).Grown(reach);
    return Encloses(center) || std::ranges::any_of(near, [&](const OutlineIndex::Link& link) {
               return box.Overlaps(Extent::Between(link.Start, link.End)) &&
                      IsWithin(link.Start, link.End, reach, center, center);
           });
}

bool ColliderShape::Overlaps(const ColliderShape& other, float margin) const {
    // The shape with fewer links is the one walked, and the other's index is searched for each of
    // them. Equal counts do not swap, so this calls itself once at most.
    if (Links().size() > other.Links().size()) {
        return other.Overlaps(*this, margin);
    }
    // Radii of 1 and 0.5 with a margin of 0.1 give a reach of 1.6001, between bare outlines.
    const float reach = _radius + other._radius + margin + TouchTolerance;
    const auto touchesOther = [&](const OutlineIndex::Link& link) {
        return other.OutlinesAreWithin(reach, link.Start, link.End);
    };
    // When no links come near each other, one shape may still lie wholly inside the other, so both
    // ways round are asked.
    return _outlines.AnyNear(other._outlines.GetExtent().Grown(reach), touchesOther) || EnclosesOutlineOf(other) ||
           other.EnclosesOutlineOf(*this);
}

std::optional<SweepImpact> ColliderShape::Cast(const CircleSweep& sweep) const {
    if (OverlapsCircle(sweep.Origin, sweep.Radius)) {
        return SweepImpact{0.f, ClosestPoint(sweep.Origin)};
    }
    CircleSweep thickened = sweep;
    // A circle meets the thickened outline just where a circle larger by that thickness meets the
    // bare one.
    thickened.Radius += _radius;
    const Vector2 end = sweep.Origin + sweep.Direction * sweep.MaxDistance;
    std::optional<SweepImpact> first;
    _outlines.ForEachNear(Extent::Between(sweep.Origin, end).Grown(thickened.Radius), [&](const auto& link) {
        if (const auto impact = SweepAgainstSegment(thickened, link.Start, link.End)) {
            first = impact;
            // Each impact shortens the sweep for the links after it, which is why a later impact
            // replaces the earlier one without a comparison.
            thickened.MaxDistance = impact->Distance;
        }
    });
    // The contact found is on the bare outline, and is moved out to the surface. With a radius of
    // 1 here and 3 for the sweep, it goes a quarter of the way to the circle's centre.
    if (first && _radius > 0.f) {
        const Vector2 center = sweep.Origin + sweep.Direction * first->Distance;
        first->Contact += (center - first->Contact) * (_radius / thickened.Radius);
    }
    return first;
}

Vector2 ColliderShape::ClosestPoint(Vector2 point) const {
    if (IsEmpty() || Encloses(point)) {
        return point;
    }
    const auto [nearest, distanceSq] = NearestOnOutlines(point);
    // A point within the radius is inside. Otherwise the nearest point moves out by the radius: 2
    // of 5 units when those are the radius and the distance. The first test also keeps the divisor
    // above zero.
    return distanceSq <= _radius * _radius ? point : nearest + (point - nearest) * (_radius / std::sqrt(distanceSq));
}

NearestPoint ColliderShape::NearestOnOutlines(Vector2 point) const {
    // Without links this is returned as it stands: the point itself, at the largest distance.
    NearestPoint nearest{point, std::numeric_limits<float>::max()};
    for (const OutlineIndex::Link& link : Links()) {
        const NearestPoint candidate = NearestOnSegment(point, link.Start, link.End);
        if (candidate.DistanceSq < nearest.DistanceSq) {
            nearest = candidate;
        }
    }
    return nearest;
}

bool ColliderShape::OutlinesAreWithin(float reach, Vector2 start, Vector2 end) const {
    return _outlines.AnyNear(Extent::Between(start, end).Grown(reach), [&](const OutlineIndex::Link& link) {
        return IsWithin(link.Start, link.End, reach, start, end);
    });
}

bool ColliderShape::IsWithin(Vector2 linkStart, Vector2 linkEnd, float reach, Vector2 start, Vector2 end) {
    // Squares are compared to spare the root, so `reach` must not be negative. Exactly at the
    // reach counts as within.
    return NearestBetweenSegments(start, end, linkStart, linkEnd).DistanceSq <= reach * reach;
}

bool ColliderShape::EnclosesOutlineOf(const ColliderShape& other) const {
    const auto links = other.Links();
    // One point stands for a whole outline only because `Overlaps` has already ruled out links
    // that come near. Each outline is asked about, since a later one may lie inside while the
    // first does not.
    return !links.empty() && (Encloses(links[0].Start) ||
                              std::ranges::any_of(other._laterOutlines,
                                                  [&](std::uint32_t first) { return Encloses(links[first].Start); }));
}

} // namespace Corvel
