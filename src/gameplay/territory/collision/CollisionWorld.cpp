/*
 * Runs the fixed step of the collision world and keeps what it works on: trail edges in a grid,
 * zone outlines in a cache, and heads in a registry. A step moves the heads, gathers what they met
 * into lists, and only then raises events. Sets of contacts remembered between steps tell a new
 * touch from a lasting one, so whatever removes an owner must also drop its pairs.
 */
#include "gameplay/territory/collision/CollisionWorld.h"

#include "engine/runtime/Time.h"
#include "gameplay/territory/collision/grid/EdgeGridUtils.h"
#include "qa/performance/ProfilerMarkerHelper.h"

#include <algorithm>

namespace Corvel {

CollisionWorld::CollisionWorld(const IntAABB& cells, float cellSize, float trailEdgeRadius)
    : _trailEdgeRadius(trailEdgeRadius), _trailGrid(cells, cellSize), _border(cells, cellSize) {}

void CollisionWorld::AppendSegment(int ownerId, Vector2 start, Vector2 end) {
    if (!EdgeGridWorld::IsPoint(start, end)) {
        _trailGrid.AddEdge({ownerId, start, end});
    }
}

void CollisionWorld::ResetOwner(int ownerId) {
    _trailGrid.RemoveEdgesByOwner(ownerId);
    // Without this, a new trail of the same owner could pass for one that the head was already
    // touching, and its enter event would be lost.
    _overlapPairs.Drop([ownerId](const TrailKey& key) { return key.TrailOwner == ownerId; });
}

void CollisionWorld::RebuildZone(int ownerId, PointSpan vertices) {
    const auto scope = ProfilerMarkerHelper::Auto("CollisionWorld.RebuildZone");
    ZoneCache& zone = _zoneCache[ownerId];
    // The points are copied, so the caller's span need only live through the call. The box must be
    // renewed along with them, as `Contains` rejects by it before it looks at the polygon.
    zone.Verts.assign(vertices.begin(), vertices.end());
    zone.Box = Extent::Of(vertices);
}

void CollisionWorld::RemoveZone(int ownerId) {
    _zoneCache.erase(ownerId);
}

void CollisionWorld::RemoveHead(int ownerId) {
    // An unknown or already removed head raises nothing. Trail contacts end silently, while
    // trigger contacts raise their exits.
    if (_registeredHeads.Remove(ownerId)) {
        _overlapPairs.Drop([ownerId](const TrailKey& key) { return key.HeadOwner == ownerId; });
        RaiseRemovalExits(_headPairs, std::nullopt, CollisionCategory::Head, ownerId);
    }
}

void CollisionWorld::Tick() {
    Tick(Time::FixedStep());
}

void CollisionWorld::Tick(float seconds) {
    const auto scope = ProfilerMarkerHelper::Auto("CollisionWorld.Tick");
    _simulation.Integrate(seconds);
    _simulation.Resolve();
    // Both collections need the heads' final positions, so they follow `Resolve`.
    CollectHeadTriggers();
    CollectTrailEnters();

    // By index, since a handler may reset the world.
    for (std::size_t i = 0; i < _simulation.Poses().size(); ++i) {
        // The handler gets a copy, because an element of the list would not survive a reset made
        // by the handler.
        HeadMoved.Raise(HeadPose(_simulation.Poses()[i]));
    }
    for (std::size_t i = 0; i < _trailEnters.size(); ++i) {
        TrailEnter.Raise(TrailEnterHit(_trailEnters[i]));
    }
    RaiseTriggerEvents(_headPairs);
}

void CollisionWorld::Reset(const IntAABB& cells) {
    _trailGrid.Reset(cells);
    _zoneCache.clear();
    _registeredHeads.Clear();
    _border.Reset(cells);
    _obstacles.Clear();
    _simulation.Reset();
    _triggers.clear();
    _overlapPairs.Clear();
    _headPairs.Clear();
    _sensePairs.Clear();
    _trailEnters.clear();
    _triggerEvents.clear();
}

void CollisionWorld::CollectTrailEnters() {
    const auto scope = ProfilerMarkerHelper::Auto("CollisionWorld.TriggerEnter");
    _trailEnters.clear();
    _overlapPairs.BeginStep();
    for (Head& head : _registeredHeads.Heads()) {
        if (head.HasPosition && head.HasContact()) {
            CollectTrailEnters(head);
        }
        // Done for every head, even one that has no contact now. Otherwise its next sweep would
        // start from an old place and hit trails that it never crossed in that step.
        head.Prev = head.Cur;
    }
}

void CollisionWorld::CollectTrailEnters(const Head& head) {
    // Both widths go into one radius, so edges can be tested as plain lines: a contact radius of
    // 0.75 and a trail radius of 0.5 reach 1.25.
    const float reach = head.ContactRadius + _trailEdgeRadius;
    _trailGrid.FindCapsuleEdgeOverlap(head.Prev, head.Cur, reach, _overlapScratch);
    for (const auto& [edge, contact] : _overlapScratch) {
        const TrailKey key{head.OwnerId, edge.OwnerId};
        // The whole way counts for entering, but only its end for staying.
        if (EdgeGridUtils::CircleLineOverlap(edge.Start, edge.End, head.Cur, reach)) {
            _overlapPairs.Add(key);
        }
        // A trail has many edges, and one sweep may overlap several of them, but each pair of head
        // and trail is reported once a step. A head that crosses a trail completely within a step
        // is reported without being kept as a contact, so crossing back in the next step is
        // reported again.
        const bool isReported = std::ranges::any_of(
            _trailEnters, [&key](const TrailEnterHit& hit) { return TrailKey{hit.HeadOwner, hit.TrailOwner} == key; });
        if (!isReported && !_overlapPairs.Had(key)) {
            _trailEnters.push_back({key.HeadOwner, key.TrailOwner, contact});
        }
    }
}

} // namespace Corvel
