/*
 * Answers which zone covers a point, and which trails lie in a circle or on the path of a swept
 * one. The filtered trail queries take candidate edges from the grid into _overlapScratch, drop
 * owners that the filter rejects, and reduce the rest to what the caller wants. Since they share
 * scratch buffers, one must not start while another is still walking its results.
 */
#include "gameplay/territory/collision/CollisionWorld.h"

#include "gameplay/territory/collision/TrailLayerTranslation.h"
#include "utils/DeterministicHashUtils.h"

#include <algorithm>
#include <utility>

namespace Corvel {
namespace {

// This is a length of 1e-6, squared. Shorter directions count as none, since normalising a zero
// vector would give NaN.
constexpr float MinDirectionLengthSq = 1e-12f;

// Equal distances go to the lower owner id, so the order in which the grid yields edges does not
// decide between owners.
bool IsNearer(const CollisionHit& candidate, const CollisionHit& existing, Vector2 center) {
    const auto rank = [center](const CollisionHit& hit) {
        return std::pair(SqrDistance(hit.ContactPoint, center), hit.OwnerId);
    };
    return rank(candidate) < rank(existing);
}

} // namespace

int CollisionWorld::GetOwnerTrailEdges(int ownerId, std::vector<Edge>& edges) const {
    edges.clear();
    for (const int id : _trailGrid.EdgesOfOwner(ownerId)) {
        edges.push_back(_trailGrid.GetEdge(id));
    }
    return static_cast<int>(edges.size());
}

std::optional<CollisionHit> CollisionWorld::OverlapPoint(Vector2 point) const {
    for (const auto& [ownerId, zone] : _zoneCache) {
        if (zone.Contains(point)) {
            return CollisionHit{ownerId, EntityKind::Zone, point};
        }
    }
    return std::nullopt;
}

bool CollisionWorld::IsPointInZone(Vector2 point, int ownerId) const {
    const auto zone = _zoneCache.find(ownerId);
    return zone != _zoneCache.end() && zone->second.Contains(point);
}

// Keeps one hit for each owner, the nearest. If owner 3 has edges at distances 2 and 1, and owner
// 5 has one at 1, the result is 3 and then 5, both at 1.
int CollisionWorld::QueryTrailOverlapCircle(Vector2 center, float radius, std::vector<CollisionHit>& hits,
                                            TrailOwnerFilter filter) {
    hits.clear();
    _trailGrid.FindCircleEdgeOverlap(center, radius + _trailEdgeRadius, _overlapScratch);
    for (const auto& [edge, contact] : _overlapScratch) {
        if (!TrailLayerTranslation::Matches(filter, edge.OwnerId)) {
            continue;
        }
        const CollisionHit hit{edge.OwnerId, EntityKind::Trail, contact};
        const auto known = std::ranges::find(hits, edge.OwnerId, &CollisionHit::OwnerId);
        if (known == hits.end()) {
            hits.push_back(hit);
        } else if (IsNearer(hit, *known, center)) {
            *known = hit;
        }
    }
    std::ranges::sort(hits, [center](const CollisionHit& a, const CollisionHit& b) { return IsNearer(a, b, center); });
    return static_cast<int>(hits.size());
}

std::optional<CollisionHit> CollisionWorld::QueryTrailOverlapCircleFirst(Vector2 center, float radius,
                                                                         TrailOwnerFilter filter) {
    if (QueryTrailOverlapCircle(center, radius, _hitScratch, filter) == 0) {
        return std::nullopt;
    }
    // The check above ensures a hit, which min needs. The lowest hash of owner and edge count
    // wins, not the nearest trail, so moving the circle does not change the choice while the same
    // owners are hit.
    return std::ranges::min(_hitScratch, {}, [this](const CollisionHit& hit) {
        const int edgeCount = static_cast<int>(_trailGrid.EdgesOfOwner(hit.OwnerId).size());
        return std::pair(DeterministicHashUtils::Hash32(hit.OwnerId, edgeCount), hit.OwnerId);
    });
}

std::optional<TrailCastHit> CollisionWorld::QueryTrailCast(Vector2 origin, Vector2 direction, float distance,
                                                           float radius, TrailOwnerFilter filter) {
    const Vector2 heading = SqrMagnitude(direction) > MinDirectionLengthSq ? glm::normalize(direction) : Vector2(0.f);
    const CircleSweep sweep{origin, heading, distance, radius + _trailEdgeRadius};
    _trailGrid.FindCapsuleEdgeOverlap(origin, origin + heading * distance, sweep.Radius, _overlapScratch);
    std::optional<TrailCastHit> first;
    for (const auto& [edge, contact] : _overlapScratch) {
        if (!TrailLayerTranslation::Matches(filter, edge.OwnerId)) {
            continue;
        }
        // The grid yields the edges near the whole path, in no order of distance, so each one is
        // swept to find the earliest impact.
        const auto impact = SweepAgainstSegment(sweep, edge.Start, edge.End);
        if (impact && (!first || impact->Distance < first->Distance)) {
            first = {edge.OwnerId, impact->Contact, impact->Distance};
        }
    }
    return first;
}

bool CollisionWorld::QueryTrailOverlapsCircle(Vector2 center, float radius, TrailOwnerFilter filter) {
    return QueryTrailOverlapCircle(center, radius, _hitScratch, filter) > 0;
}

bool CollisionWorld::TrailOverlapsCircle(Vector2 point, float radius, std::span<const int> excludedOwners) {
    return _trailGrid.FindCircleEdgeOverlap(point, radius, _overlapScratch, excludedOwners);
}

} // namespace Corvel
