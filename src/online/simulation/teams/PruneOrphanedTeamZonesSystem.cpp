/*
 * Works on verified frames only, in two passes. The first destroys small team zones that no player
 * is connected to, and the second ends the trails whose anchor is neither in nor near a zone of
 * the player's team. Pruning runs first, so that the second pass judges anchors against the ground
 * that is left.
 */
#include "online/simulation/teams/PruneOrphanedTeamZonesSystem.h"

#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/teams/TeamUtils.h"
#include "online/simulation/trails/TrailsUtils.h"
#include "online/simulation/zones/ZoneCommit.h"
#include "online/simulation/zones/ZoneContact.h"

namespace Corvel::Simulation {
namespace {

using namespace EntityHelpers;
using TeamUtils::AnchorReconnectThreshold;

// A player's own zone counts whatever state he is in. A teammate's zone counts only while he is in
// the arena, and either stands in it or has a trail anchored in or near it.
bool IsConnectedTo(const Frame& frame, Entity player, Entity zone) {
    if (ZoneOf(frame, player) == zone) {
        return true;
    }
    if (!IsInArena(frame, player) || TeamUtils::TeamOf(frame, player) != frame.Get<ZoneTeam>(zone).TeamId) {
        return false;
    }
    const auto anchor = TrailsUtils::TryGetAnchor(frame, player);
    return frame.Get<PlayerZoneInfo>(player).InsideZone == zone ||
           (anchor && ZoneUtils::IsInsideOrNear(frame.ZonesGrid().GetPoints(zone), *anchor, AnchorReconnectThreshold));
}

bool IsConnected(const Frame& frame, Entity zone) {
    for (const Entity player : frame.Filter<PlayerTeam, PlayerOwnedEntities>(Without<Destroyed>{})) {
        if (IsConnectedTo(frame, player, zone)) {
            return true;
        }
    }
    return false;
}

void PruneDisconnectedChunks(Frame& frame) {
    const Fixed minArea = ZoneUtils::GetZoneArea(frame, frame.Config().TeamBattleOrphanMinAreaPercent);
    for (const Entity zone : frame.Filter<ZoneTeam, ZoneArea>(Without<Destroyed>{})) {
        // The largest zone stays even when it is tiny and deserted, so pruning never takes a
        // team's last valid ground.
        if (frame.Get<ZoneArea>(zone).Value < minArea && !IsConnected(frame, zone) &&
            zone != TeamUtils::LargestZoneOf(frame, frame.Get<ZoneTeam>(zone).TeamId)) {
            ZoneUtils::DestroyZone(frame, zone);
            // TeamScoringSystem sums the areas again only when it finds this mark.
            frame.Set<ZoneUpdated>(zone);
        }
    }
}

void KillOrphanedTrailOwners(Frame& frame) {
    for (const Entity player : frame.Filter<PlayerTeam, PlayerOwnedEntities>()) {
        const auto anchor = TrailsUtils::TryGetAnchor(frame, player);
        if (!anchor || !TeamUtils::IsLiving(frame, player) ||
            TeamUtils::TryFindContainingTeamZone(frame, frame.Get<PlayerTeam>(player).TeamId, *anchor,
                                                 AnchorReconnectThreshold)) {
            continue;
        }
        const auto cut = frame.GetOrDefault<TrailAnchorCut>(player);
        // The kill is credited only for a cut made in this very tick, by a capturer who is still
        // live and whose zone is too. A cut from tick 99 seen in frame 100 counts as a self-kill.
        if (cut.Tick == frame.Number() && IsLive(frame, cut.Capturer) && IsLive(frame, cut.CapturerZone)) {
            frame.Raise(&System::OnAddedZoneHit, cut.CapturerZone, cut.Capturer, player);
        } else {
            frame.Raise(&System::OnSelfKillPlayer, player);
        }
    }
}

} // namespace

void PruneOrphanedTeamZonesSystem::Update(Frame& frame) {
    if (frame.IsVerified()) {
        PruneDisconnectedChunks(frame);
        KillOrphanedTrailOwners(frame);
    }
}

} // namespace Corvel::Simulation
