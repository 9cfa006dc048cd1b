/*
 * Turns overlaps between players and zone outlines into enter and exit notices, and those notices
 * into trails, visits and merges. The contact lists must be swapped first, then refilled by the
 * collision query, then compared with the players' positions. The notices call back into the
 * interaction system, which starts a trail when the player leaves its own zone and ends it on
 * return. A separate check finds players who are outside their zone although no crossing was seen.
 * Predicted frames never remove a trail here; that waits for a verified frame.
 */
#include "online/simulation/zones/ZoneContactSystems.h"

#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/teams/TeamUtils.h"
#include "online/simulation/trails/TrailsUtils.h"
#include "online/simulation/zones/ZoneContact.h"

namespace Corvel::Simulation {
namespace {

using namespace EntityHelpers;

constexpr Fixed QueryRadius = 0.75_fx;
constexpr Fixed AnchorLookBack = 0.1_fx;
constexpr Fixed MaxTrailStartGapSq = 1;

int ClosestIndex(PointSpan outline, FixedVector2 point) {
    return static_cast<int>(ZoneUtils::ClosestPointOnPolygon(outline, point).ClosestIndex);
}

// Searches from a point behind the player, so that the index falls on the stretch of outline just
// crossed and not on one that lies ahead.
int IndexBehind(PointSpan outline, const Transform2D& transform) {
    return ClosestIndex(outline, transform.Position - transform.Forward());
}

// A zone without points has no outside, so nobody is reported as leaving it.
bool IsOutside(PointSpan outline, FixedVector2 position) {
    return !outline.empty() && !ZoneUtils::ContainsPoint(outline, position);
}

// Only zones touched in the previous frame are weighed. The current zone counts as left once its
// outline is no longer touched and the position is outside, so a player who grazes the edge does
// not flicker in and out. Another zone counts as entered as soon as it contains the position, even
// if its outline is still touched.
void UpdateCrossings(Frame& frame, Entity player) {
    auto& info = frame.Get<PlayerZoneInfo>(player);
    const auto& transform = frame.Get<Transform2D>(player);
    const Entity current = info.InsideZone;
    std::vector<Entity> entered;
    bool hasLeft = false;
    for (const auto& [zone, index] : info.PrevTouchingZones.Entries) {
        const PointSpan outline = frame.Has<Zone>(zone) ? frame.ZonesGrid().GetPoints(zone) : PointSpan();
        if (zone == current) {
            hasLeft |= !info.TouchingZones.Contains(zone) && IsOutside(outline, transform.Position);
        } else if (ZoneUtils::ContainsPoint(outline, transform.Position)) {
            // Gathered now and reported after the exit, so a player who passes from zone A
            // straight into zone B leaves A first. It also keeps the callbacks from running while
            // the contact list is being walked.
            entered.push_back(zone);
        }
    }

    // Reading the flag clears it, so one destruction gives one exit. That exit carries index 0,
    // without looking at the outline.
    const bool wasDestroyed = std::exchange(info.InsideZoneWasDestroyed, false);
    if (current && wasDestroyed) {
        ZoneUtils::NotifyPlayerExitedZone(frame, player, current, 0);
    } else if (current && (hasLeft || !entered.empty())) {
        const int* touched = info.PrevTouchingZones.Find(current);
        // The edge recorded on contact is the better answer. The search is needed when the player
        // is inside the current zone, away from its outline, and enters another zone within it.
        const int exitIndex = touched ? *touched : IndexBehind(frame.ZonesGrid().GetPoints(current), transform);
        ZoneUtils::NotifyPlayerExitedZone(frame, player, current, exitIndex);
    }
    for (const Entity zone : entered) {
        ZoneUtils::NotifyPlayerEnteredZone(frame, player, zone);
    }
}

void StartTrail(Frame& frame, Entity player, Entity trail, Entity zone) {
    frame.Set<ActiveTrail>(trail);
    PathsGrid& trails = frame.TrailsGrid();
    if (!trails.ContainsPath(trail)) {
        trails.AddPath(trail);
    }
    const auto* transform = frame.TryGet<Transform2D>(player);
    if (!transform) {
        SimulationLog::Error("Tick[{}], isVerified: {}, missing Transform2D for player {}.", frame.Number(),
                             frame.IsVerified(), player);
        return;
    }
    if (const PointSpan outline = frame.ZonesGrid().GetPoints(zone); !outline.empty()) {
        // Looking 0.1 back along the heading picks the side of the outline that the player came
        // from, so the trail begins where it left the zone.
        const FixedVector2 behind = transform->Position - transform->Forward() * AnchorLookBack;
        const FixedVector2 anchor = ZoneUtils::ClosestPointOnPolygon(outline, behind).Point;
        // Under team rules an anchor more than 1 unit away is dropped and the trail begins at the
        // player: a gap of 2 squares to 4, which is over the limit. Without team rules the anchor
        // is added at any distance.
        if (!TeamUtils::TeamUnderRules(frame, player) ||
            DistanceSquared(anchor, transform->Position) <= MaxTrailStartGapSq) {
            trails.AddPoint(trail, anchor);
        }
    }
    trails.AddPoint(trail, transform->Position);
}

void RecordVisit(Frame& frame, Entity trail, Entity zone, bool isEnter) {
    if (auto* visits = frame.TryGet<VisitedZones>(trail)) {
        // The visit points at the newest trail point: 4 for a trail of five points, and -1 for a
        // trail that has none yet.
        visits->List.push_back({zone, isEnter, static_cast<int>(frame.TrailsGrid().GetPoints(trail).size()) - 1});
    }
}

bool IsSameTeamZone(const Frame& frame, Entity player, Entity zone) {
    const auto team = TeamUtils::TeamUnderRules(frame, player);
    return team && TeamUtils::TryGetZoneTeam(frame, zone) == team;
}

} // namespace

void ZonePreCollisionSystem::Update(Frame& frame) {
    for (const Entity player : frame.Filter<PlayerZoneInfo>()) {
        auto& info = frame.Get<PlayerZoneInfo>(player);
        // The swap keeps last frame's contacts for the comparison; the clear then drops those of
        // the frame before it, which would otherwise mix with the new ones.
        std::swap(info.PrevTouchingZones, info.TouchingZones);
        info.TouchingZones.Clear();
    }
}

CollisionQuery ZoneCollisionSystem::SetupCollisionQuery(const Frame& frame, Entity) const {
    return {frame.ZonesGrid(), QueryRadius, {}};
}

void ZoneCollisionSystem::ProcessCollision(Frame& frame, const CircleEdgeOverlap& overlap, int edgeIndex) const {
    auto* info = frame.TryGet<PlayerZoneInfo>(overlap.QueryCircle.Owner);
    // Destroyed zones are refused, or a contact found later would put back what DestroyZone and
    // AbsorbZone struck out.
    if (info && frame.Has<Zone>(overlap.OtherEdge.Owner) && !frame.Has<Destroyed>(overlap.OtherEdge.Owner)) {
        info->TouchingZones.Set(overlap.OtherEdge.Owner, edgeIndex);
    }
}

void ZonePostCollisionSystem::Update(Frame& frame) {
    for (const Entity player : frame.Filter<PlayerZoneInfo, Transform2D, ActiveState>()) {
        UpdateCrossings(frame, player);
    }
}

void PlayerZoneInteractionSystem::OnPlayerExitZone(Frame& frame, Entity player, Entity zone, int) {
    const Entity trail = TrailOf(frame, player);
    if (zone != ZoneOf(frame, player)) {
        RecordVisit(frame, trail, zone, /*isEnter=*/false);
    } else if (IsLive(frame, trail)) {
        StartTrail(frame, player, trail, zone);
    }
}

void PlayerZoneInteractionSystem::OnPlayerEnterZone(Frame& frame, Entity player, Entity zone) {
    const Entity trail = TrailOf(frame, player);
    if (zone == ZoneOf(frame, player)) {
        if (frame.IsPredicted()) {
            // Prediction may be rolled back, so it only notes the closing and leaves the trail as
            // it is.
            frame.Create(PredictedZoneClose{player, trail, zone});
        } else if (TrailsUtils::RemoveActiveTrail(frame, trail)) {
            frame.Set<MergingTrail>(trail);
        }
    } else if (frame.IsPredicted() || !IsSameTeamZone(frame, player, zone)) {
        RecordVisit(frame, trail, zone, /*isEnter=*/true);
    } else if (TrailsUtils::RemoveActiveTrail(frame, trail)) {
        frame.Set<MergingTeamTrail>(trail);
    } else {
        // With no active trail to merge, a player who enters a teammate's zone simply takes it as
        // its own.
        frame.Get<PlayerOwnedEntities>(player).ZoneEntity = zone;
    }
}

void DetectPlayerLeftZoneSystem::Update(Frame& frame) {
    for (const Entity player : frame.Filter<Transform2D, PlayerOwnedEntities, PlayerZoneInfo, ActiveState>()) {
        const auto owned = TryGetPlayerTrailAndZone(frame, player);
        // An active trail means that the exit was already handled; a second notice would add
        // another start to the same trail.
        if (!owned || frame.Has<ActiveTrail>(owned->TrailEntity)) {
            continue;
        }
        const PointSpan outline = frame.ZonesGrid().GetPoints(owned->ZoneEntity);
        if (const auto& transform = frame.Get<Transform2D>(player); IsOutside(outline, transform.Position)) {
            ZoneUtils::NotifyPlayerExitedZone(frame, player, owned->ZoneEntity, IndexBehind(outline, transform));
        }
    }
}

void DetectPlayerLeftZoneSystem::OnZoneDecreased(Frame& frame, Entity zone) {
    for (const Entity player : frame.Filter<Transform2D, PlayerZoneInfo, ActiveState>()) {
        const PointSpan outline = frame.ZonesGrid().GetPoints(zone);
        const FixedVector2 position = PositionOf(frame, player);
        if (frame.Get<PlayerZoneInfo>(player).InsideZone == zone && IsOutside(outline, position)) {
            // The outline moved, not the player, so the nearest vertex to the player is used and
            // the heading plays no part.
            ZoneUtils::NotifyPlayerExitedZone(frame, player, zone, ClosestIndex(outline, position));
        }
    }
}

} // namespace Corvel::Simulation
