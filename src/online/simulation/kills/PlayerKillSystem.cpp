/*
 * Turns hits on trails and newly added zones into deaths, and undoes a player's presence in the
 * arena. The hit handlers first rule out predicted frames, protected players and teammates, then
 * pass through KillPlayer, which strips the player's state, schedules his respawn and gives up his
 * trail and zone. Deaths with a known killer are also raised as OnPlayerDeath, from which the two
 * counters work. Removing a player shares only the trail and zone step.
 */
#include "online/simulation/kills/PlayerKillSystem.h"

#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/teams/TeamUtils.h"
#include "online/simulation/trails/TrailsUtils.h"
#include "online/simulation/zones/ZoneContact.h"

namespace Corvel::Simulation {
namespace {

using namespace EntityHelpers;

constexpr Fixed HeadToHeadDistance = 0.75_fx;

// A cheat above zero wins, then the configured time, then the settings. With no cheat, a
// configured 5 beats a setting of 3, while a configured 0 leaves the 3.
Fixed RespawnSeconds(const Frame& frame) {
    if (const auto* cheats = frame.TryGetSingleton<SimulationCheats>(); cheats && cheats->CheatRespawnTime > 0) {
        return cheats->CheatRespawnTime;
    }
    const int configured = frame.Config().RespawnTimeSeconds;
    return configured > 0 ? configured : frame.Settings().RespawnTime;
}

// Gives up what the player owns, on verified frames only. The trail goes even when there is no
// zone.
void DestroyTrailAndZone(Frame& frame, Entity player) {
    Require(frame.IsVerified(), "frame.IsVerified");
    const auto [trail, zone] = frame.GetOrDefault<PlayerOwnedEntities>(player);
    frame.RemoveAll<MergingTrail, MergingTeamTrail>(trail);
    TrailsUtils::RemoveActiveTrail(frame, trail);
    frame.Set<Destroyed>(trail);
    if (!frame.Exists(zone)) {
        return;
    }
    // A zone that belongs to a team or has several owners outlives the player, so only his link to
    // it is cut.
    if (TeamUtils::TeamUnderRules(frame, player) || ZoneUtils::OwnersOf(frame, zone).size() > 1) {
        frame.Get<PlayerOwnedEntities>(player).ZoneEntity = {};
    } else {
        ZoneUtils::DestroyZone(frame, zone);
    }
}

/// Under the revive rule a killed team player waits at a grave where he died; the request is made before his trail
/// goes, so that the killer's claim can take the part of it that was cut off.
void AwaitRevive(Frame& frame, Entity player, Entity killer, FixedVector2 hit, int edge) {
    if (!frame.Config().TeamBattleReviveEnabled || !TeamUtils::TeamUnderRules(frame, player)) {
        return;
    }
    frame.Set(player, AwaitingTeamRevive{{}, PositionOf(frame, player)});
    // Nobody claims ground for a player who ran into himself.
    frame.Create(TeamReviveRequest{player, killer != player ? killer : Entity(), hit, edge});
}

// The revive request has to come first, while the trail still exists. An edge of -1 means that the
// death came from no cut in a trail.
void KillPlayer(Frame& frame, Entity player, Entity killer, FixedVector2 hit, int edge = -1) {
    AwaitRevive(frame, player, killer, hit, edge);
    frame.Set<SolidifyTrailRequest>(killer);
    frame.RemoveAll<ActiveState, SpawnState, IsMoving, IsAtEdge, EdgeSlingshot, OwnNavOverlay, NavigationAgent>(player);
    if (auto* humanizer = frame.TryGet<BotHumanizer>(player)) {
        humanizer->RailEscapeTicks = 0;
    }
    // Respawning is stored as a match tick, not as a remaining time.
    frame.Set(player, RespawnState{MatchTickAfter(frame, RespawnSeconds(frame))});
    DestroyTrailAndZone(frame, player);
    frame.Set<ZoneUpdated>(frame.Filter<Leaderboard>().First());
    frame.Emit(EventOnPlayerDeath{{player}, killer});
}

// Nobody can steal from himself, and the match settings may turn stealing off.
void RequestSteal(Frame& frame, const StealZoneRequest& request) {
    if (request.new_owner != request.target && frame.Settings().StealZoneOnKill) {
        frame.Create(request);
    }
}

// The death is raised and the steal requested before KillPlayer takes the victim's trail and zone
// away.
void KillByTrail(Frame& frame, Entity killer, Entity victim, FixedVector2 hit, int edge) {
    frame.Raise(&System::OnPlayerDeath, victim, killer);
    RequestSteal(frame, {killer, victim, hit, edge});
    KillPlayer(frame, victim, killer, hit, edge);
    frame.Emit(EventOnTrailHitEvent{killer, victim, hit});
}

// Squares are compared to spare a root: heads 0.5 apart give 0.25, which is below 0.5625. At
// exactly 0.75 it is no longer a ramming.
bool IsBotRammingHuman(const Frame& frame, Entity head, Entity trailPlayer) {
    return frame.Has<Bot>(head) && !frame.Has<Bot>(trailPlayer) &&
           DistanceSquared(PositionOf(frame, head), PositionOf(frame, trailPlayer)) < Square(HeadToHeadDistance);
}

} // namespace

void PlayerKillSystem::OnTrailHit(Frame& frame, Entity headPlayer, Entity trailPlayer, FixedVector2 hit, int edge) {
    // Predicted frames stop here, because DestroyTrailAndZone requires a verified one.
    if (frame.IsPredicted() || frame.Has<GodMode>(trailPlayer) ||
        TeamUtils::AreSameTeam(frame, headPlayer, trailPlayer)) {
        return;
    }
    // Head to head, a human always beats a bot.
    if (IsBotRammingHuman(frame, headPlayer, trailPlayer)) {
        // The roles turn round, with the trail's owner as killer and the bot as victim. A bot
        // inside its own zone is spared, and then nobody dies, since the ordinary cut is not
        // tried.
        const bool isHome = frame.GetOrDefault<PlayerZoneInfo>(headPlayer).InsideZone == ZoneOf(frame, headPlayer);
        if (!isHome && IsInArena(frame, headPlayer)) {
            KillByTrail(frame, trailPlayer, headPlayer, hit, edge);
        }
    } else if (!TeamUtils::IsTrailUnderFriendlyArea(frame, trailPlayer, hit)) {
        KillByTrail(frame, headPlayer, trailPlayer, hit, edge);
    }
}

// Kills a player caught by newly added ground.
void PlayerKillSystem::OnAddedZoneHit(Frame& frame, Entity zone, Entity capturer, Entity player) {
    if (frame.IsPredicted() || frame.Has<GodMode>(player) || !IsInArena(frame, player)) {
        return;
    }
    Entity killer;
    if (frame.Has<PlayerEntityLink>(zone)) {
        // The capturer gets the kill when there is one, otherwise the zone's owner. A zone without
        // a PlayerEntityLink leaves the killer empty, so no OnPlayerDeath is raised and the
        // counters stay as they are.
        killer = capturer ? capturer : OwnerOf(frame, zone);
        const auto* zoneTeam = frame.TryGet<ZoneTeam>(zone);
        // The zone's team is compared as well as the killer's, and either match spares the player.
        if ((zoneTeam && zoneTeam->TeamId == TeamUtils::TeamOf(frame, player)) ||
            TeamUtils::AreSameTeam(frame, killer, player)) {
            return;
        }
        frame.Raise(&System::OnPlayerDeath, player, killer);
    }
    KillPlayer(frame, player, killer, PositionOf(frame, player));
    RequestSteal(frame, {.new_owner = killer, .target = player});
}

void PlayerKillSystem::OnSelfKillPlayer(Frame& frame, Entity player) {
    if (frame.IsVerified() && IsInArena(frame, player)) {
        // The player is passed as his own killer, which KillCounterSystem leaves out and
        // DeathCounterSystem counts.
        frame.Raise(&System::OnPlayerDeath, player, player);
        KillPlayer(frame, player, player, PositionOf(frame, player));
    }
}

void PlayerKillSystem::OnPlayerRemoved(Frame& frame, PlayerSlot slot) {
    if (const auto entities = TryGetEntities(frame, slot)) {
        // The trail and zone are reached through the player's components, so they go before he
        // does. Leaving is not raised as a death.
        DestroyTrailAndZone(frame, entities->Player);
        frame.Destroy(entities->Player);
    }
}

void KillCounterSystem::OnPlayerDeath(Frame& frame, Entity player, Entity killer) {
    if (auto* kills = frame.TryGet<KillCount>(killer); kills && killer != player) {
        ++kills->Value;
    }
}

void DeathCounterSystem::OnPlayerDeath(Frame& frame, Entity player, Entity) {
    if (auto* deaths = frame.TryGet<DeathCount>(player)) {
        ++deaths->Value;
    }
}

} // namespace Corvel::Simulation
