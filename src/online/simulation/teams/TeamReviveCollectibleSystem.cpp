/*
 * Turns revive requests into graves, and graves into revived players. A request puts a grave at
 * the place of death and claims ground there for the killer's team; a living teammate who comes
 * near the grave brings the player back and claims ground for his own team. AwaitingTeamRevive
 * ties the dead player to his grave, and its removal marks the wait as over, whether a rescue or
 * another respawn ended it.
 */
#include "online/simulation/teams/TeamReviveCollectibleSystem.h"

#include "online/simulation/geometry/LockstepClipper.h"
#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/teams/TeamUtils.h"
#include "online/simulation/trails/TrailsUtils.h"
#include "online/simulation/zones/ZoneCommit.h"

namespace Corvel::Simulation {
namespace {

using namespace EntityHelpers;

constexpr Fixed PickupRadius = 1.5_fx;

/// A new zone of the claimant's team: a spawn circle around the spot, with the ribbon of a trail when there is one.
bool SpawnClaimZone(Frame& frame, Entity claimant, FixedVector2 spot, PointSpan centerline) {
    const auto team = TeamUtils::TeamOf(frame, claimant);
    if (!team) {
        return false;
    }
    const MatchSettings& settings = frame.Settings();
    const PointList circle = ZoneUtils::GetPointsOnCircle(settings.InitialZoneRadius, settings.InitialZonePoints, spot);
    // A ribbon needs at least two points; with fewer, the circle is the whole claim.
    Path64 claim = centerline.size() >= 2 ? LockstepClipper::Union(TrailsUtils::SolidifyCenterline(centerline), circle)
                                          : LockstepClipper::FixedVector2ToPoints64(circle);
    const Entity zone =
        ZoneUtils::CreateZone(frame, LinkTo(frame, claimant), team, LockstepClipper::Points64ToFixedVector2(claim));
    return ZoneUtils::SetZonePointsAndArea(frame, zone, {.Outline = std::move(claim), .Capturer = claimant});
}

Entity FindAliveTeammateInRange(const Frame& frame, FixedVector2 grave, int teamId) {
    // Takes the first match in filter order, not the nearest, and compares squares to do without a
    // root. A teammate 1.5 away still counts.
    for (const Entity player : frame.Filter<PlayerTeam, Transform2D, ActiveState>()) {
        if (TeamUtils::TeamOf(frame, player) == teamId &&
            DistanceSquared(PositionOf(frame, player), grave) <= Square(PickupRadius)) {
            return player;
        }
    }
    return {};
}

void RevivePlayer(Frame& frame, Entity dead, FixedVector2 grave, Entity rescuer) {
    // Someone who no longer waits must not respawn twice. The caller removes the grave all the
    // same.
    if (!frame.Has<AwaitingTeamRevive>(dead)) {
        return;
    }
    PointList centerline = frame.TrailsGrid().CopyPoints(TrailOf(frame, rescuer));
    // The grave becomes the last point, so the ribbon reaches the circle around it. A rescuer
    // without a trail leaves just this one point, and so claims the circle alone.
    centerline.push_back(grave);
    // The rescuer keeps his trail when the claim fails.
    if (SpawnClaimZone(frame, rescuer, grave, centerline)) {
        TrailsUtils::DropTrail(frame, TrailOf(frame, rescuer));
    }
    // This has to come before the respawn signal: OnPlayerRespawn below then finds nobody waiting
    // and leaves the grave to Update, which destroys it after this call.
    frame.RemoveAll<AwaitingTeamRevive, RespawnState>(dead);
    frame.Raise(&System::OnPlayerRespawn, dead, grave);
    frame.Emit(EventOnTeamPlayerRevived{dead, grave});
}

/// The victim's trail from the hit to its head.
PointList SeveredTrail(const Frame& frame, const TeamReviveRequest& request) {
    const PointSpan trail = frame.TrailsGrid().GetPoints(TrailOf(frame, request.Victim));
    // An edge outside the trail gives an empty list, and the killer then claims only the circle.
    if (request.EdgeIndex < 0 || request.EdgeIndex >= std::ssize(trail)) {
        return {};
    }
    // With five points and edge 2, this keeps points 2, 3 and 4, and the hit position then
    // replaces point 2.
    PointList severed(trail.begin() + request.EdgeIndex, trail.end());
    severed.front() = request.HitPosition;
    return severed;
}

void HandleReviveRequest(Frame& frame, const TeamReviveRequest& request) {
    const auto team = TeamUtils::TeamOf(frame, request.Victim);
    if (!team) {
        return;
    }
    auto* waiting = frame.TryGet<AwaitingTeamRevive>(request.Victim);
    // Prefers the recorded place of death, and falls back on the victim's present position when he
    // has no waiting record.
    const FixedVector2 spot = waiting ? waiting->DeathPosition : PositionOf(frame, request.Victim);
    const Entity grave = frame.Create(Transform2D{spot}, TeamReviveCollectible{request.Victim, *team});
    if (waiting) {
        waiting->Collectible = grave;
    }
    // The grave is made whether or not the claim succeeds, for instance when the killer has no
    // team.
    SpawnClaimZone(frame, request.Killer, spot, SeveredTrail(frame, request));
    frame.Emit(EventOnTeamReviveCollectibleCreated{grave, request.Victim, *team});
}

} // namespace

void TeamReviveCollectibleSystem::Update(Frame& frame) {
    if (frame.IsPredicted()) {
        return;
    }
    // Graves are checked before requests are handled, so a grave made in this update can be used
    // in the next one at the earliest.
    for (const Entity grave : frame.Filter<TeamReviveCollectible, Transform2D>()) {
        const auto [dead, teamId] = frame.Get<TeamReviveCollectible>(grave);
        if (const Entity rescuer = FindAliveTeammateInRange(frame, PositionOf(frame, grave), teamId)) {
            RevivePlayer(frame, dead, PositionOf(frame, grave), rescuer);
            frame.Destroy(grave);
        }
    }
    for (const Entity holder : frame.Filter<TeamReviveRequest>()) {
        HandleReviveRequest(frame, frame.GetOrDefault<TeamReviveRequest>(holder));
        frame.Destroy(holder);
    }
}

void TeamReviveCollectibleSystem::OnPlayerRespawn(Frame& frame, Entity player, FixedVector2) {
    if (const auto* waiting = frame.TryGet<AwaitingTeamRevive>(player)) {
        // The grave may not have been made yet, or may be gone already.
        if (frame.Exists(waiting->Collectible)) {
            frame.Destroy(waiting->Collectible);
        }
        frame.Remove<AwaitingTeamRevive>(player);
    }
}

} // namespace Corvel::Simulation
