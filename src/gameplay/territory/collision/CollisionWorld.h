#pragma once

#include "engine/object/Event.h"
#include "gameplay/territory/collision/CollisionTypes.h"
#include "gameplay/territory/collision/ContactSet.h"
#include "gameplay/territory/collision/grid/EdgeGridWorld.h"
#include "gameplay/territory/collision/heads/ArenaBorder.h"
#include "gameplay/territory/collision/heads/HeadRegistry.h"
#include "gameplay/territory/collision/heads/HeadSimulation.h"
#include "gameplay/territory/collision/heads/ObstacleField.h"

#include <map>
#include <optional>

namespace Corvel {

/// The match's own collision world: heads, trails, zones, obstacles and triggers, without a physics engine.
///
/// Feed it, then call `Tick` and `SenseTriggers` once for each fixed step. Events are raised after the work that finds
/// them, so their handlers may query and feed the world. Unknown owners and handles are ignored.
class CollisionWorld {
public:
    static constexpr float DefaultCellSize = 4.f;
    static constexpr float DefaultHeadRadius = 0.75f;
    static constexpr float DefaultTrailEdgeRadius = 0.5f;

    CollisionWorld(const IntAABB& cells, float cellSize, float trailEdgeRadius);
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;

    Event<TrailEnterHit> TrailEnter;
    Event<HeadPose> HeadMoved;
    Event<TriggerPair> TriggerEnter;
    Event<TriggerPair> TriggerExit;

    /// Half the width of every trail.
    float NavTrailEdgeRadius() const { return _trailEdgeRadius; }

    void AppendSegment(int ownerId, Vector2 start, Vector2 end);
    /// Removes the owner's trail, without events.
    void ResetOwner(int ownerId);
    int GetOwnerTrailEdges(int ownerId, std::vector<Edge>& edges) const;

    void RebuildZone(int ownerId, PointSpan vertices);
    void RemoveZone(int ownerId);
    /// The zone at a point; of several, that of the lowest owner id.
    std::optional<CollisionHit> OverlapPoint(Vector2 point) const;
    bool IsPointInZone(Vector2 point, int ownerId) const;

    /// One hit for each trail that the circle touches, the nearest first.
    int QueryTrailOverlapCircle(Vector2 center, float radius, std::vector<CollisionHit>& hits, TrailOwnerFilter filter);
    /// One of those trails: always the same for the same trails, but favouring no owner.
    std::optional<CollisionHit> QueryTrailOverlapCircleFirst(Vector2 center, float radius, TrailOwnerFilter filter);
    std::optional<TrailCastHit> QueryTrailCast(Vector2 origin, Vector2 direction, float distance, float radius,
                                               TrailOwnerFilter filter);
    bool QueryTrailOverlapsCircle(Vector2 center, float radius, TrailOwnerFilter filter);
    /// Unlike the other queries, this one takes trails as lines of no width.
    bool TrailOverlapsCircle(Vector2 point, float radius, std::span<const int> excludedOwners = {});

    void RegisterHead(int ownerId, float contactRadius) { _registeredHeads.Register(ownerId, contactRadius); }
    /// Raises the exits of the triggers that the head is in.
    void RemoveHead(int ownerId);
    void TeleportHead(int ownerId, Vector2 position) { _registeredHeads.Teleport(ownerId, position); }
    void SetHeadVelocity(int ownerId, Vector2 velocity) { _registeredHeads.SetVelocity(ownerId, velocity); }
    void SetHeadRadii(int ownerId, float killRadius, float contactRadius, float borderRadius) {
        _registeredHeads.SetRadii(ownerId, killRadius, contactRadius, borderRadius);
    }
    void SetHeadIgnoreShieldShells(int ownerId, bool ignore) {
        _registeredHeads.SetIgnoreShieldShells(ownerId, ignore);
    }
    void SetHeadSimulationEnabled(bool enabled) { _simulation.Enabled = enabled; }

    void SetBorderPolyline(PointSpan points, float edgeRadius) { _border.SetPolyline(points, edgeRadius); }
    void ClearObstacleChain(int ownerId) { _obstacles.ClearChain(ownerId); }
    void AddObstacleChainSegment(int ownerId, Vector2 a, Vector2 b, float radius, int ignoreOwnerId) {
        _obstacles.AddChainSegment(ownerId, a, b, radius, ignoreOwnerId);
    }
    void AddObstacleShell(int handle, Vector2 center, float radius, float thickness, int ignoreOwnerId) {
        _obstacles.AddShell(handle, center, radius, thickness, ignoreOwnerId);
    }
    void RemoveObstacleShell(int handle) { _obstacles.RemoveShell(handle); }

    /// Adds or moves a capsule (a circle when `a` is `b`) that senses `maskBits` and is sensed as `categoryBits`.
    void SetTrigger(int handle, Vector2 a, Vector2 b, float radius, int maskBits, int categoryBits);
    /// Raises the exits of what it touches, and of the triggers that sense it.
    void RemoveTrigger(int handle);

    /// Moves the heads, and reports the trails and triggers that they met on their way.
    void Tick(float seconds);
    void Tick();
    /// Reports the trails, border and other triggers that the triggers began or ceased to touch.
    void SenseTriggers();
    /// Empties the world for another arena, without events. Subscriptions and the simulation's switch stay.
    void Reset(const IntAABB& cells);

private:
    struct ZoneCache {
        std::vector<Vector2> Verts;
        Extent Box;

        bool Contains(Vector2 point) const { return Box.Contains(point) && PolygonContains(Verts, point); }
    };

    struct TriggerBody {
        int Handle;
        Vector2 A;
        Vector2 B;
        float Radius;
        int MaskBits;
        int CategoryBits;
    };

    struct TrailKey {
        int HeadOwner;
        int TrailOwner;

        bool operator==(const TrailKey&) const = default;
    };

    struct TriggerKey {
        int Trigger;
        int Kind;
        int Other;

        bool operator==(const TriggerKey&) const = default;
    };

    struct TriggerEvent {
        TriggerKey Key;
        Vector2 Point;
        bool Entered;
    };

    void CollectTrailEnters();
    void CollectTrailEnters(const Head& head);

    void CollectHeadTriggers();
    void SenseTrails(const TriggerBody& trigger);
    void SenseOtherTriggers(const TriggerBody& trigger);
    void Touch(ContactSet<TriggerKey>& contacts, TriggerKey key, Vector2 point);
    void CollectExits(const ContactSet<TriggerKey>& contacts);
    void RaiseTriggerEvents(const ContactSet<TriggerKey>& contacts);
    /// Ends the contacts of `trigger`, and those with an `other` of one of the `kinds`.
    void RaiseRemovalExits(ContactSet<TriggerKey>& contacts, std::optional<int> trigger, int kinds, int other);

    float _trailEdgeRadius;
    EdgeGridWorld _trailGrid;
    std::map<int, ZoneCache> _zoneCache;
    HeadRegistry _registeredHeads;
    ArenaBorder _border;
    ObstacleField _obstacles;
    HeadSimulation _simulation{_registeredHeads, _border, _obstacles};
    std::vector<TriggerBody> _triggers;

    ContactSet<TrailKey> _overlapPairs;
    ContactSet<TriggerKey> _headPairs;
    ContactSet<TriggerKey> _sensePairs;
    std::vector<TrailEnterHit> _trailEnters;
    std::vector<TriggerEvent> _triggerEvents;

    std::vector<CircleEdgeOverlap> _overlapScratch;
    std::vector<CollisionHit> _hitScratch;
};

} // namespace Corvel
