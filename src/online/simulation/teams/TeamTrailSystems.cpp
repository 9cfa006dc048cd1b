/*
 * Banks trails that meet team ground or a teammate's trail. When a drawing player reaches ground
 * of his team, detection records that zone in InsideZone and marks the trail with
 * MergingTeamTrail; the merge then adds the trail's area to his old zone and makes the reached
 * zone his own. Crossings arrive as TeamTrailConnectRequest entities: the crosser is asked to
 * solidify, and the other trail is split at the hit into a part to bank and a part to go on with.
 * All three systems skip predicted frames.
 */
#include "online/simulation/teams/TeamTrailSystems.h"

#include "online/simulation/geometry/LockstepClipper.h"
#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/teams/TeamUtils.h"
#include "online/simulation/trails/TrailsUtils.h"
#include "online/simulation/zones/ZoneCapture.h"

namespace Corvel::Simulation {
namespace {

using namespace EntityHelpers;

// A trail shorter than this captures nothing, unless it ended in a teammate's zone.
constexpr Fixed MinBridgeTravel = 3;
// When the part of a trail before a crossing is shorter than this, the owner's trail is left
// whole.
constexpr Fixed MinBackLength = 2;
// This is a squared distance, to be compared with DistanceSquared.
constexpr Fixed MinPointSepSq = Tiny;

// Drops the leading points that team ground now covers, but keeps the last covered one as the new
// anchor, so that the trail still starts on that ground.
void TruncateBuriedTrailTail(Frame& frame, Entity player, int teamId) {
    const PointSpan points = frame.TrailsGrid().GetPoints(TrailOf(frame, player));
    const auto firstExposed = std::ranges::find_if(
        points, [&](FixedVector2 point) { return !TeamUtils::TryFindContainingTeamZone(frame, teamId, point); });
    // With points 0 to 2 covered and 3 exposed, the trail restarts at point 2. If only point 0 is
    // covered, it is the right anchor already, and if no point is exposed the trail stays as it
    // is.
    if (firstExposed - points.begin() >= 2 && firstExposed != points.end()) {
        TrailsUtils::ReanchorTrail(frame, player, {firstExposed - 1, points.end()});
    }
}

/// The outline of the teammate's zone that the player stands in; empty when it stands in none.
PointList EnteredTeamZonePoints(const Frame& frame, Entity player) {
    const Entity entered = frame.GetOrDefault<PlayerZoneInfo>(player).InsideZone;
    const Entity own = ZoneOf(frame, player);
    const auto team = TeamUtils::TryGetZoneTeam(frame, own);
    // The team must be present before the comparison, or two zones without one would match as
    // equal empty values.
    return entered != own && team && TeamUtils::TryGetZoneTeam(frame, entered) == team
               ? frame.ZonesGrid().CopyPoints(entered)
               : PointList();
}

void CaptureTeamTrail(Frame& frame, Entity player, PointList trailPoints) {
    const Entity zone = ZoneOf(frame, player);
    const PointList previous = frame.ZonesGrid().CopyPoints(zone);
    const PointList entered = EnteredTeamZonePoints(frame, player);
    // Ending in a teammate's zone lifts the minimum length, since even a short bridge joins two
    // grounds.
    if (!ZoneUtils::AreZonePointsValid(previous) || trailPoints.size() < 2 ||
        (entered.empty() && ZoneUtils::PolylineLength(trailPoints) < MinBridgeTravel)) {
        return;
    }
    const PointList ribbon = TrailsUtils::BuildClosedTrailPolygon(trailPoints, frame.Get<Transform2D>(player));
    ZoneChange change{.Outline = ZoneUtils::UnionKeepTeamChunks(frame, zone, previous, ribbon),
                      .SnapTo = previous,
                      .TrailPoints = std::move(trailPoints),
                      .Capturer = player};
    ZoneUtils::RecoverAddedArea(previous, change);
    // The teammate's outline is merged in only where the grown zone really overlaps it. This comes
    // after RecoverAddedArea, so that step sees the player's own gain alone, and the flag is
    // cleared because the outline has since grown further.
    if (const PointList merged = LockstepClipper::Points64ToFixedVector2(change.Outline);
        LockstepClipper::IsOverlapping(merged, entered)) {
        change.Outline = LockstepClipper::Union(merged, entered);
        change.IsCreatedComplete = false;
    }
    ZoneUtils::CommitCapture(frame, zone, std::move(change), ZoneUtils::ContainsPoint);
    ZoneUtils::RecalculateZoneArea(frame, zone);
}

// The points are copied first because the trail is dropped before the capture. It is therefore
// gone even when the capture turns out too small or throws.
void CloseTeamTrail(Frame& frame, Entity player, Entity trail) {
    PointList trailPoints = frame.TrailsGrid().CopyPoints(trail);
    TrailsUtils::DropTrail(frame, trail);
    CaptureTeamTrail(frame, player, std::move(trailPoints));
    // The switch must wait until after the capture, which looks up the player's zone through
    // ZoneOf and has to find the old one.
    if (const Entity entered = frame.GetOrDefault<PlayerZoneInfo>(player).InsideZone; IsLive(frame, entered)) {
        frame.Get<PlayerOwnedEntities>(player).ZoneEntity = entered;
    }
}

bool CanSolidify(const Frame& frame, Entity player) {
    return frame.Has<ActiveState>(player) && !frame.Has<Destroyed>(player) &&
           TrailsUtils::HasTrailAndZone(frame, player);
}

void RequestSolidify(Frame& frame, Entity player) {
    if (CanSolidify(frame, player)) {
        frame.Set<SolidifyTrailRequest>(player);
    }
}

// Each point is compared with the last one kept, including one from an earlier call. A hit right
// on a vertex therefore adds no double point.
void AddIfFar(PointList& list, PointSpan points) {
    for (const FixedVector2 point : points) {
        if (list.empty() || DistanceSquared(list.back(), point) > MinPointSepSq) {
            list.push_back(point);
        }
    }
}

// Adds the part of a trail before a crossing to its owner's own zone. Does nothing when the ribbon
// brings no new ground.
void BankBackIntoZone(Frame& frame, Entity owner, PointList back) {
    const Entity zone = ZoneOf(frame, owner);
    const PointList previous = frame.ZonesGrid().CopyPoints(zone);
    const PointList created = ZoneUtils::GetZoneCreatedPoints(previous, TrailsUtils::SolidifyCenterline(back));
    if (created.empty()) {
        return;
    }
    ZoneUtils::CommitCapture(frame, zone,
                             {.Outline = ZoneUtils::UnionKeepTeamChunks(frame, zone, previous, created),
                              .SnapTo = previous,
                              .CreatedPoints = created,
                              .TrailPoints = std::move(back),
                              .Capturer = owner},
                             ZoneUtils::ContainsPoint);
    ZoneUtils::RecalculateZoneArea(frame, zone);
}

void ConnectOwnerTrail(Frame& frame, const TeamTrailConnectRequest& request) {
    const Entity owner = request.TrailOwner;
    const PointSpan points = frame.TrailsGrid().GetPoints(TrailOf(frame, owner));
    // An edge runs from its index to the next point, so a trail of four points has edges 0 to 2.
    if (!CanSolidify(frame, owner) || request.EdgeIndex < 0 || request.EdgeIndex >= std::ssize(points) - 1 ||
        !ZoneUtils::AreZonePointsValid(frame.ZonesGrid().GetPoints(ZoneOf(frame, owner)))) {
        return;
    }
    // With points 0 to 3 and a hit on edge 1, the split is 2: the back is 0, 1, hit and the front
    // is hit, 2, 3. Both are copies, so they outlast the change to the trail below.
    const auto split = static_cast<std::size_t>(request.EdgeIndex) + 1;
    PointList back;
    AddIfFar(back, points.first(split));
    AddIfFar(back, {&request.HitPosition, 1});
    PointList front{request.HitPosition};
    AddIfFar(front, points.subspan(split));

    if (ZoneUtils::PolylineLength(back) < MinBackLength) {
        return;
    }
    // The hit lies at the trail's head, and one point is no trail to go on with, so the whole
    // trail is banked instead.
    if (front.size() < 2) {
        RequestSolidify(frame, owner);
        return;
    }
    // The trail now starts at the hit, which is also where the banked ribbon ends, so the two stay
    // joined.
    TrailsUtils::ReanchorTrail(frame, owner, std::move(front));
    BankBackIntoZone(frame, owner, std::move(back));
}

} // namespace

void DetectPlayerEnteredTeamZoneSystem::Update(Frame& frame) {
    if (frame.IsPredicted() || !TeamUtils::UsesTeamRules(frame)) {
        return;
    }
    for (const Entity player :
         frame.Filter<Transform2D, PlayerOwnedEntities, PlayerZoneInfo, PlayerTeam, ActiveState>()) {
        if (!IsDrawing(frame, player)) {
            continue;
        }
        const int teamId = frame.Get<PlayerTeam>(player).TeamId;
        const Entity ground = TeamUtils::TryFindContainingTeamZone(frame, teamId, PositionOf(frame, player));
        // Still in the open, the player keeps drawing, but team ground may have grown over the
        // start of his trail.
        if (!ground) {
            TruncateBuriedTrailTail(frame, player, teamId);
            continue;
        }
        TrailsUtils::RemoveActiveTrail(frame, TrailOf(frame, player));
        // The trail entity has to keep its points and its link to the player, as
        // MergeTeamTrailSystem reads both.
        frame.Set<MergingTeamTrail>(TrailOf(frame, player));
        frame.Get<PlayerZoneInfo>(player).InsideZone = ground;
        frame.Emit(EventOnPlayerEnterZone{{player, ground}});
    }
}

void MergeTeamTrailSystem::Update(Frame& frame) {
    if (frame.IsPredicted()) {
        return;
    }
    for (const Entity trail : frame.Filter<MergingTeamTrail, PlayerEntityLink>()) {
        const Entity player = OwnerOf(frame, trail);
        try {
            CloseTeamTrail(frame, player, trail);
        } catch (const Lockstep::SimulationError& error) {
            SimulationLog::Error("[MergeTeamTrailSystem] Tick {}, isVerified {}, player {}, trail {} Exception: {}",
                                 frame.Number(), frame.IsVerified(), player, trail, error.what());
        }
        frame.Remove<MergingTeamTrail>(trail);
    }
}

void TeamTrailConnectSystem::Update(Frame& frame) {
    if (frame.IsPredicted()) {
        return;
    }
    // Each owner is handled once per update: splitting a trail renumbers its points, which would
    // make the EdgeIndex of a second request wrong.
    std::vector<Entity> handledOwners;
    for (const Entity holder : frame.Filter<TeamTrailConnectRequest>()) {
        const auto request = frame.Get<TeamTrailConnectRequest>(holder);
        frame.Set<Destroyed>(holder);
        // Asked for first, so that when two players cross each other's trails, the one already due
        // to solidify is not split as well.
        RequestSolidify(frame, request.Crosser);
        if (std::ranges::find(handledOwners, request.TrailOwner) == handledOwners.end() &&
            !frame.Has<SolidifyTrailRequest>(request.TrailOwner)) {
            ConnectOwnerTrail(frame, request);
            handledOwners.push_back(request.TrailOwner);
        }
    }
}

} // namespace Corvel::Simulation
