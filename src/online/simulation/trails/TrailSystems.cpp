/*
 * Grows trails behind their players and turns contacts with trails into hits. Building adds points
 * to the grid, which both collision systems then query by circle: one for the trails of others,
 * the other for the player's own. Both raise hits in the same way, and a predicted frame also
 * leaves a record of the hit. Contact between teammates never hits but may ask for their trails to
 * be connected.
 */
#include "online/simulation/trails/TrailSystems.h"

#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/teams/TeamUtils.h"
#include "online/simulation/trails/TrailsUtils.h"

namespace Corvel::Simulation {
namespace {

using namespace EntityHelpers;

// A squared distance, so points lie at least about 0.22 apart: a step of 0.2 gives 0.04 and is
// skipped, one of 0.3 gives 0.09 and is added.
constexpr Fixed MinTrailPointSqrDist = 0.05_fx;
constexpr Fixed HeadRadius = 0.75_fx;
constexpr Fixed SelfQueryRadius = 0.5_fx;
// With the query radius of 0.5, the circle starts 0.25 ahead of the player and so misses the trail
// straight behind it.
constexpr Fixed SelfQueryStartOffset = 0.75_fx;
constexpr Fixed RecentPathLengthToSkip = 0.65_fx;
constexpr Fixed NearZoneDistanceThreshold = 0.2_fx;
constexpr Fixed MaxDistanceFromOrigin = 1;

/// Where own trails don't kill, a ride along the wall can settle onto the very points of an earlier ride over the same
/// stretch. The path holds each edge once, so such a point is left out, and the next one joins the trail over the same
/// ground.
bool Retraces(const Frame& frame, Entity trail, FixedVector2 point) {
    const PointSpan points = frame.TrailsGrid().GetPoints(trail);
    return !points.empty() && frame.TrailsGrid().ContainsEdge(trail, points.back(), point);
}

// The edge signal goes out only on verified frames, and only if the new point formed an edge.
void Append(Frame& frame, Entity trail, FixedVector2 point) {
    if (Retraces(frame, trail, point)) {
        return;
    }
    if (const auto edge = frame.TrailsGrid().AddPoint(trail, point); edge && frame.IsVerified()) {
        frame.Raise(&System::OnTrailEdgeAdded, *edge);
    }
}

void Extend(Frame& frame, Entity trail, Entity player) {
    const FixedVector2 position = PositionOf(frame, player);
    const PointSpan points = frame.TrailsGrid().GetPoints(trail);
    if (points.empty()) {
        SimulationLog::Warning("[TrailBuildSystem] Tick[{}]. Empty trail points for entity {}.", frame.Number(), trail);
        frame.TrailsGrid().AddPoint(trail, position);
        return;
    }
    if (DistanceSquared(points.back(), position) < MinTrailPointSqrDist) {
        return;
    }
    if (points.size() >= 2) {
        // The extra point goes in before the position itself, so that a sharp turn is drawn as a
        // curve.
        if (const auto bulge = TrailsUtils::TryGetTurnMidpoint(points[points.size() - 2], points.back(), position)) {
            Append(frame, trail, *bulge);
        }
    }
    if (auto* lastVerified = frame.TryGet<LastVerifiedTrailPoint>(player); lastVerified && frame.IsVerified()) {
        // The size is read again because the midpoint may just have been added. A trail of 5
        // points plus a midpoint gives 6, the index that the position takes when it is appended
        // next.
        lastVerified->Value = static_cast<int>(frame.TrailsGrid().GetPoints(trail).size());
    }
    Append(frame, trail, position);
}

void RaiseTrailHit(Frame& frame, const CircleEdgeOverlap& overlap, int edgeIndex) {
    const Entity head = overlap.QueryCircle.Owner;
    const Entity trailPlayer = OwnerOf(frame, overlap.OtherEdge.Owner);
    frame.Raise(&System::OnTrailHit, head, trailPlayer, overlap.ContactPoint, edgeIndex);
    // The record copies the edge and the contact point, so it does not depend on the trail keeping
    // its present shape.
    if (frame.IsPredicted()) {
        frame.Create(PredictedTrailHit{head, trailPlayer, overlap.OtherEdge, overlap.ContactPoint});
    }
}

int IndexOfEdge(const Frame& frame, const Edge& edge) {
    return ZoneUtils::GetEdgeIndex(frame.TrailsGrid().GetPoints(edge.Owner), edge.Start, edge.End);
}

// Measures from the edge's end to the last point of the trail. For points 0 to 5 and the edge from
// 2 to 3, it adds up the stretches 3 to 4 and 4 to 5.
Fixed PathLengthToHead(const Frame& frame, const Edge& edge) {
    const auto end = static_cast<std::size_t>(IndexOfEdge(frame, edge)) + 1;
    return ZoneUtils::PolylineLength(frame.TrailsGrid().GetPoints(edge.Owner).subspan(end));
}

bool IsNearOwnZone(const Frame& frame, Entity player) {
    return ZoneUtils::IsInsideOrNear(frame.ZonesGrid().GetPoints(ZoneOf(frame, player)), PositionOf(frame, player),
                                     NearZoneDistanceThreshold);
}

/// The wall presses a player onto its own trail, so there a touch kills only once it has lasted for some distance.
bool Tolerate(Frame& frame, Entity player) {
    const FixedVector2 position = PositionOf(frame, player);
    // Only the first touch sets the origin. Later ones are measured against it in a straight line,
    // so the first is always tolerated, at distance 0.
    if (!frame.Has<EdgeSelfCollisionTolerance>(player)) {
        frame.Set(player, EdgeSelfCollisionTolerance{position});
    }
    return Distance(frame.Get<EdgeSelfCollisionTolerance>(player).OriginPosition, position) <= MaxDistanceFromOrigin;
}

} // namespace

void TrailBuildSystem::Update(Frame& frame) {
    for (const Entity trail : frame.Filter<ActiveTrail, PlayerEntityLink>()) {
        if (frame.TrailsGrid().ContainsPath(trail)) {
            Extend(frame, trail, OwnerOf(frame, trail));
        } else {
            SimulationLog::Error("Path for entity {} does not exist.", trail);
        }
    }
}

CollisionQuery TrailCollisionSystem::SetupCollisionQuery(const Frame& frame, Entity player) const {
    // The player's own trail is left out here; TrailSelfCollisionSystem deals with it under
    // different rules.
    return {frame.TrailsGrid(), HeadRadius, {.Excluded = TrailOf(frame, player)}};
}

void TrailCollisionSystem::ProcessCollision(Frame& frame, const CircleEdgeOverlap& overlap, int edgeIndex) const {
    const Entity head = overlap.QueryCircle.Owner;
    const Entity trail = overlap.OtherEdge.Owner;
    // A path can stay in the grid after its trail stopped being active, since RemoveActiveTrail
    // doesn't clear it. Such a leftover must not kill.
    if (!frame.Has<PlayerLink>(head) || !frame.Has<ActiveTrail>(trail) || frame.Has<Destroyed>(trail)) {
        return;
    }
    const Entity trailPlayer = OwnerOf(frame, trail);
    if (!TeamUtils::AreSameTeam(frame, head, trailPlayer)) {
        // The else branch needs a verified frame, the setting, and a head that is drawing itself;
        // otherwise touching a teammate's trail has no effect.
        RaiseTrailHit(frame, overlap, edgeIndex);
    } else if (frame.IsVerified() && frame.Config().TeamBattleTrailConnectEnabled && IsDrawing(frame, head)) {
        frame.Create(TeamTrailConnectRequest{head, trailPlayer, overlap.ContactPoint, edgeIndex});
    }
}

void TrailSelfCollisionSystem::Update(Frame& frame) {
    if (frame.Config().AllowOwnTrailHit || frame.Config().IsTeamBattle()) {
        return;
    }
    for (const Entity player : frame.Filter<Transform2D, PlayerOwnedEntities, ActiveState>()) {
        if (!frame.InPredictionArea(PositionOf(frame, player)) || !IsDrawing(frame, player)) {
            continue;
        }
        const auto hit = FindOwnTrailHit(frame, player);
        const bool isAtEdge = frame.Has<IsAtEdge>(player);
        // Along the wall and within 0.2 of its own zone, a player can touch its trail without
        // harm.
        const bool isHarmful = hit && !(isAtEdge && IsNearOwnZone(frame, player));
        // Skipping the rest keeps the tolerance origin alive. With the origin at 0 along the wall,
        // touches at 0.4 and 0.9 pass and one at 1.1 falls through to the hit.
        if (isHarmful && isAtEdge && Tolerate(frame, player)) {
            continue;
        }
        // Reached when the touch has ended, is harmless or is about to kill. The next touch then
        // starts with a fresh origin, so brief separate touches don't add up.
        frame.Remove<EdgeSelfCollisionTolerance>(player);
        if (isHarmful) {
            RaiseTrailHit(frame, *hit, IndexOfEdge(frame, hit->OtherEdge));
        }
    }
}

std::optional<CircleEdgeOverlap> TrailSelfCollisionSystem::FindOwnTrailHit(const Frame& frame, Entity player) {
    const auto& transform = frame.Get<Transform2D>(player);
    const auto query = [&](FixedVector2 center) {
        return frame.TrailsGrid().Edges().FindCircleOverlaps({player, center, SelfQueryRadius}, _overlaps,
                                                             {.Included = TrailOf(frame, player)});
    };
    // A contact ahead counts at once, however recent the edge.
    if (query(transform.Position + transform.Forward() * SelfQueryStartOffset)) {
        return _overlaps.front();
    }
    // At the wall a player slides sideways, so its trail may come from any side.
    if (frame.Has<IsAtEdge>(player) && query(transform.Position)) {
        for (const CircleEdgeOverlap& overlap : _overlaps) {
            // The circle is centred on the player here, so it also meets the trail just laid. An
            // edge that ends 0.3 back along the path is passed over, one that ends 0.8 back
            // counts.
            if (PathLengthToHead(frame, overlap.OtherEdge) > RecentPathLengthToSkip) {
                return overlap;
            }
        }
    }
    return std::nullopt;
}

} // namespace Corvel::Simulation
