/*
 * Shared half of an arena, built on the queries that concrete shapes override. SetPoints stores
 * the outline and at once refreshes the bounds and convexity, which the const getters then hand
 * out without recomputing. The wall tests run a cheap rejection before the exact distance, and
 * scaling lets the shape change its own outline before the spawn points follow by the same factor.
 * The validators change nothing and only log.
 */
#include "online/simulation/arena/ArenaConfig.h"

#include "online/simulation/geometry/ZoneGeometry.h"

namespace Corvel::Simulation {

// IsFartherThan may miss a far point but is right when it says yes, so it can reject early; the
// exact distance settles the rest.
bool ArenaConfig::IsNearWall(FixedVector2 point, Fixed distance) const {
    return !IsFartherThan(point, distance) && DistanceToBoundary(point) <= distance;
}

std::optional<FixedVector2> ArenaConfig::TrySnapToNearestBoundaryVertex(FixedVector2 point, Fixed maxBoundaryDistance,
                                                                        Fixed maxVertexDistance) const {
    // The vertex search runs only for points that pass the wall test. Its result is used as an
    // index into _points, so an override must count vertices in outline order.
    const auto vertex = IsNearWall(point, maxBoundaryDistance) ? TryFindNearestBoundaryVertex(point) : std::nullopt;
    if (!vertex || DistanceSquared(point, _points[*vertex]) > Square(maxVertexDistance)) {
        return std::nullopt;
    }
    return _points[*vertex];
}

// The pointer refers into SpawnLayouts, so adding or removing layouts can leave it dangling. Keys
// are worked out from the groups during the search.
const SpawnLayout* ArenaConfig::TryFindLayout(const SpawnLayoutKey& key) const {
    const auto found = std::ranges::find(SpawnLayouts, key, &SpawnLayout::Key);
    return found == SpawnLayouts.end() ? nullptr : &*found;
}

void ArenaConfig::ScaleTo(Fixed targetRadius, bool resampleEdges) {
    if (targetRadius <= 0 || BoundingRadius() <= 0) {
        SimulationLog::Error("[ArenaConfig] Cannot scale to {} from {}, keeping the authored size.", targetRadius,
                             BoundingRadius());
        return;
    }
    // Factor and centre are read before ApplyScale, which changes the radius. Going from radius 20
    // to 30 gives 1.5, so a spawn point 4 units from the centre ends 6 units from it.
    const Fixed factor = targetRadius / BoundingRadius();
    const FixedVector2 center = Center();
    ApplyScale(center, factor, targetRadius, resampleEdges);
    for (SpawnLayout& layout : SpawnLayouts) {
        for (PointList& group : layout.Groups) {
            for (FixedVector2& point : group) {
                point = center + (point - center) * factor;
            }
        }
    }
}

void ArenaConfig::ValidateArena() const {
    if (!ArenaGeometry::IsSimplePolygon(_points)) {
        SimulationLog::Error("[ArenaConfig] Arena boundary self-intersects ({} points) — zone clipping and containment "
                             "will misbehave. Fix the arena asset.",
                             _points.size());
    }
    if (!ZoneUtils::ContainsPoint(_points, Center())) {
        SimulationLog::Error(
            "[ArenaConfig] Arena center {} falls outside the shape — enable UseCustomCenter and set an "
            "interior CustomCenter.",
            Center());
    }
}

void ArenaConfig::ValidateSpawnLayouts() const {
    for (std::size_t index = 0; index < SpawnLayouts.size(); ++index) {
        const SpawnLayout& layout = SpawnLayouts[index];
        if (layout.Groups.empty()) {
            SimulationLog::Error("[ArenaConfig] SpawnLayout {} {}: no groups.", index, layout.Key());
        }
        for (std::size_t group = 0; group < layout.Groups.size(); ++group) {
            if (layout.Groups[group].empty()) {
                SimulationLog::Error("[ArenaConfig] SpawnLayout {} {}: group {} is empty.", index, layout.Key(), group);
            }
        }
        // The search returns the first layout with a key, so a later layout with the same key gets
        // back another address.
        if (TryFindLayout(layout.Key()) != &layout) {
            SimulationLog::Error("[ArenaConfig] Duplicate SpawnLayout key {}; the first wins.", layout.Key());
        }
    }
}

void ArenaConfig::SetPoints(PointList points) {
    _points = std::move(points);
    _bounds = ZoneUtils::CalculatePolygonBounds(_points);
    _isConvex = ArenaGeometry::IsConvex(_points);
}

} // namespace Corvel::Simulation
