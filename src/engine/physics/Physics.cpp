#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/world/PhysicsWorld.h"
#include "engine/runtime/Timings.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Corvel::Physics {
namespace {

/// Stands in for an endless cast, whose bounds could not be computed.
constexpr float LongestCast = 1e5f;

PhysicsWorld& World() {
    return PhysicsWorld::Instance();
}

/// How far a circle goes along the sweep before it can meet a box: never further than where it meets what lies inside.
float DistanceToEnter(const CircleSweep& sweep, const Extent& box) {
    const Extent grown = box.Grown(sweep.Radius);
    float enter = 0.f;
    for (const int axis : {0, 1}) {
        const float along = sweep.Direction[axis];
        const float below = grown.Min[axis] - sweep.Origin[axis];
        const float above = grown.Max[axis] - sweep.Origin[axis];
        if (below > 0.f) {
            enter = std::max(enter, along > 0.f ? below / along : std::numeric_limits<float>::infinity());
        } else if (above < 0.f) {
            enter = std::max(enter, along < 0.f ? above / along : std::numeric_limits<float>::infinity());
        }
    }
    return enter;
}

/// Fills `buffer` with the nearest hits; of equally near ones, the older collider comes first.
///
/// Once the buffer is full, a collider that the sweep cannot reach before the last hit kept would only come after it,
/// so its shape is not asked. Its box in the broad phase is larger than its shape by more than either test rounds.
std::span<CastHit> Cast(Vector2 origin, float radius, Vector2 direction, float distance, LayerMask mask,
                        std::span<CastHit> buffer) {
    if (buffer.empty()) {
        return buffer;
    }
    const float length = Magnitude(direction);
    const CircleSweep sweep{origin, length > 0.f ? direction / length : direction, std::min(distance, LongestCast),
                            radius};
    const Extent reach = Extent::Between(origin, origin + sweep.Direction * sweep.MaxDistance).Grown(radius);
    static std::vector<CastHit> hits;
    hits.clear();
    for (const ColliderEntry* entry : World().Candidates(reach, mask)) {
        if (hits.size() == buffer.size() && DistanceToEnter(sweep, World().BoundsOf(*entry)) >= hits.back().Distance) {
            continue;
        }
        if (const auto impact = entry->Shape().Cast(sweep)) {
            hits.insert(std::ranges::upper_bound(hits, impact->Distance, {}, &CastHit::Distance),
                        {entry->Source, impact->Contact, impact->Distance});
            if (hits.size() > buffer.size()) {
                hits.pop_back();
            }
        }
    }
    std::ranges::copy(hits, buffer.begin());
    return buffer.first(hits.size());
}

} // namespace

std::optional<CastHit> CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, LayerMask mask) {
    CastHit hit;
    return Cast(origin, radius, direction, distance, mask, {&hit, 1}).empty() ? std::nullopt : std::optional(hit);
}

std::span<CastHit> RaycastAll(Vector2 origin, Vector2 direction, float distance, std::span<CastHit> buffer,
                              LayerMask mask) {
    return Cast(origin, 0.f, direction, distance, mask, buffer);
}

std::span<Collider*> OverlapCircle(Vector2 center, float radius, std::span<Collider*> buffer, LayerMask mask) {
    std::size_t count = 0;
    for (const ColliderEntry* entry : World().Candidates(Extent{center, center}.Grown(radius), mask)) {
        if (count < buffer.size() && entry->Shape().OverlapsCircle(center, radius)) {
            buffer[count++] = entry->Source;
        }
    }
    return buffer.first(count);
}

bool AnyOverlapsCircle(Vector2 center, float radius, LayerMask mask) {
    Collider* any[1];
    return !OverlapCircle(center, radius, any, mask).empty();
}

void OverlapArea::Gather(const Extent& area, LayerMask mask) {
    _area = area;
    _mask = mask;
    _isSearched = false;
}

// The world's candidates for a circle are those whose bounds meet the circle's box, so the ones found for a larger
// area, filtered by the same test, are those, in the same order. Each is then tested against its links near the area,
// not searched again for every circle.
//
// A shape that no link comes near has one answer for the whole area: whether the area lies in its filling. A point's
// ray never meets a link to the left of the area, and always crosses one to its right whose span of heights holds the
// point's, by comparisons alone: within the arena, rounding moves a crossing by far less than the slack. Going up the
// area that count changes only at the corners of links to its right, where both links are to its right, so its
// evenness stays. Where a point lies outside the shape's extent, so that it is answered at once, the count is even.
bool OverlapArea::AnyOverlapsCircle(Vector2 center, float radius) {
    if (!std::exchange(_isSearched, true)) {
        _found.clear();
        _links.clear();
        for (const ColliderEntry* entry : World().Candidates(_area, _mask)) {
            _found.push_back({World().BoundsOf(*entry), &entry->Shape()});
        }
    }
    const Extent box = Extent{center, center}.Grown(radius);
    return std::ranges::any_of(_found, [&](Found& found) {
        if (!found.Bounds.Overlaps(box)) {
            return false;
        }
        if (!std::exchange(found.HasLinks, true)) {
            found.FirstLink = static_cast<std::uint32_t>(_links.size());
            found.Shape->LinksNear(_area, _links);
            found.LinkCount = static_cast<std::uint32_t>(_links.size()) - found.FirstLink;
        }
        if (found.LinkCount == 0) {
            if (!found.EnclosesArea) {
                found.EnclosesArea = found.Shape->Encloses(center);
            }
            return *found.EnclosesArea;
        }
        return found.Shape->OverlapsCircle(center, radius, std::span(_links).subspan(found.FirstLink, found.LinkCount));
    });
}

void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    World().IgnoreLayerCollision(layerA, layerB, ignore);
}

SimulationMode GetSimulationMode() {
    return World().Mode;
}

void SetSimulationMode(SimulationMode mode) {
    World().Mode = mode;
}

void Simulate(float seconds) {
    const TimedScope timed(TimedSection::Physics2D);
    World().Step(seconds);
}

void SyncTransforms() {
    World().Invalidate();
}

void BeginFixedStep() {
    World().ForEachSmoothed([](PoseSmoother& smoother, Node& node) { smoother.BeginStep(node); });
    SyncTransforms();
}

void EndFixedStep(float seconds) {
    if (World().Mode == SimulationMode::FixedStep) {
        Simulate(seconds);
    }
    World().ForEachSmoothed([](PoseSmoother& smoother, Node& node) { smoother.EndStep(node); });
}

void Interpolate(float fraction) {
    World().ForEachSmoothed([fraction](PoseSmoother& smoother, Node& node) { smoother.Show(node, fraction); });
    SyncTransforms();
}

void Reset() {
    PhysicsWorld::Reset();
}

} // namespace Corvel::Physics
