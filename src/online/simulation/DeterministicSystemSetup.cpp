/*
 * Builds the ordered list of systems for a match and switches its gameplay part on and off. One of
 * two gameplay groups is added, depending on the mode, and both are put together from the same
 * movement, path and kill blocks with team systems placed between them. Bots, leaderboard, clock
 * and cleanup follow outside that group. The order of the calls is the order of the simulation, so
 * moving a line changes the outcome of a match.
 */
#include "online/simulation/DeterministicSystemSetup.h"

#include "online/simulation/Frame.h"
#include "online/simulation/bots/BotSystems.h"
#include "online/simulation/bots/navigation/AStarWindowedSystem.h"
#include "online/simulation/bots/navigation/BotFollowWaypointsSystem.h"
#include "online/simulation/bots/navigation/NavOverlaySystems.h"
#include "online/simulation/kills/CleanupSystems.h"
#include "online/simulation/kills/PlayerKillSystem.h"
#include "online/simulation/kills/PredictionSystems.h"
#include "online/simulation/match/ClockSystems.h"
#include "online/simulation/match/CommandSystems.h"
#include "online/simulation/match/LeaderboardSystems.h"
#include "online/simulation/movement/EdgeSlingshotSystem.h"
#include "online/simulation/movement/MovementSystems.h"
#include "online/simulation/spawn/PlayerRespawnSystem.h"
#include "online/simulation/spawn/PlayerSpawnSystem.h"
#include "online/simulation/teams/PruneOrphanedTeamZonesSystem.h"
#include "online/simulation/teams/TeamReviveCollectibleSystem.h"
#include "online/simulation/teams/TeamSystems.h"
#include "online/simulation/teams/TeamTrailSystems.h"
#include "online/simulation/teams/TeamZoneMergeSystem.h"
#include "online/simulation/trails/TrailSystems.h"
#include "online/simulation/zones/CaptureSystems.h"
#include "online/simulation/zones/CutOtherZonesSystem.h"
#include "online/simulation/zones/StealZoneSystem.h"
#include "online/simulation/zones/ZoneCommit.h"
#include "online/simulation/zones/ZoneContactSystems.h"

namespace Corvel::Simulation {
namespace {

using Schedule = Lockstep::SystemSchedule<System>;

// Empty types that only name groups. Being local to this file, they cannot be named elsewhere to
// switch a group; the ones meant for switching are in the header.
struct MatchCommandsSystemGroup {};
struct PathsSystemGroup {};
struct NavigationSystemGroup {};
struct LeaderboardFeature {};
struct MatchFeature {};

// Opens no group of its own: the systems land in whichever group the caller is filling, so it has
// to be called from inside that group's callback.
void AddMovement(Schedule& systems) {
    systems.Add<PlayerCommandsSystem, PlayerActivateSystem, PlayerInputFillSystem, CheatApplyPlayerInputToBotSystem,
                PlayerMovementSystem, IsAtEdgeSystem, EdgeSlingshotSystem, MoveSystem, PlayerCollisionResolveSystem,
                PlayerCircularArenaSystem>();
}

void AddPaths(Schedule& systems) {
    systems.AddGroup<PathsSystemGroup>([&] {
        systems.Add<CleanupZoneDirtyFlagSystem, TrailBuildSystem, ZonePreCollisionSystem, TrailCollisionSystem,
                    TrailSelfCollisionSystem, ZoneCollisionSystem, ZonePostCollisionSystem, PlayerZoneInteractionSystem,
                    MergeTrailSystem, TeamTrailConnectSystem, SolidifyTrailSystem, UpdateZoneAreaSystem,
                    CutOtherZonesSystem>();
    });
}

// Added after the paths in both modes, so the Update of these systems finds the trails and zones
// as this tick left them.
void AddKills(Schedule& systems) {
    systems.Add<DetectPlayerLeftZoneSystem, PlayerKillSystem, StealZoneSystem, KillCounterSystem,
                SpeedIncreaseOnKillSystem, DeathCounterSystem, CheckPredictedTrailHitSystem,
                CheckPredictedZoneCloseSystem, PlayerRespawnSystem>();
}

void AddFreeForAll(Schedule& systems) {
    systems.AddGroup<GameplaySystemGroup>([&] {
        systems.Add<TeamBattlePlayerInitSystem>();
        AddMovement(systems);
        AddPaths(systems);
        AddKills(systems);
    });
}

// Keeps the shared blocks in the same order as free for all and adds the team systems around them.
void AddTeamBattle(Schedule& systems, const RuntimeConfig& config) {
    systems.AddGroup<TeamBattleGameplaySystemGroup>([&] {
        systems.Add<TeamBattlePlayerInitSystem, TeamZoneTagSystem>();
        AddMovement(systems);
        AddPaths(systems);
        systems.Add<DetectPlayerEnteredTeamZoneSystem, MergeTeamTrailSystem>();
        AddKills(systems);
        // Read once, while the list is built. Peers must agree on this value, because different
        // lists would compute different frames.
        if (config.TeamBattleReviveEnabled) {
            systems.Add<TeamReviveCollectibleSystem>();
        }
        // These stand behind the kill block, so a tick's kills are dealt with before its scores
        // and win condition.
        systems.Add<TeamZoneMergeSystem, PruneOrphanedTeamZonesSystem, TeamScoringSystem, TeamWinConditionSystem>();
    });
}

// Listed after gameplay, so bots decide on the positions movement has just produced. What they
// write for an earlier system's Update is read there in the next tick. Their group is separate,
// and switching the gameplay group does not name it.
void AddBots(Schedule& systems) {
    systems.AddGroup<BotsSystemGroup>([&] {
        systems.Add<BotsInitializeSystem, BotsBTSystem>();
        systems.AddGroup<NavigationSystemGroup>([&] {
            systems.Add<InitializeNavOverlaySystem, NavOverlayCollectUpdatesSystem, NavOverlayApplyUpdatesSystem,
                        AStarWindowedSystem, BotFollowWaypointsSystem>();
        });
    });
}

} // namespace

void DeterministicSystemSetup::AddSystemsUser(Schedule& systems, const RuntimeConfig& config) {
    systems.Add<PlayerConnectedSystem>();
    // Outside the gameplay group, so that a paused match still takes joins and can be resumed.
    systems.AddGroup<MatchCommandsSystemGroup>(
        [&] { systems.Add<SnapshotForcePauseSystem, ExecuteMatchCommandsSystem, PlayerSpawnSystem>(); });
    if (config.IsTeamBattle()) {
        AddTeamBattle(systems, config);
    } else {
        AddFreeForAll(systems);
    }
    AddBots(systems);
    systems.AddGroup<LeaderboardFeature>([&] { systems.Add<InitializeLeaderboardSystem, UpdateLeaderboardSystem>(); });
    // Kept out of the gameplay group because these must go on running while it is off; a system
    // inside could not resume the match from its own Update.
    systems.AddGroup<MatchFeature>(
        [&] { systems.Add<InitializeCountdownSystem, CountdownSystem, CheckMatchTimeSystem, PauseResumeSystem>(); });
    // In no group, so switching groups leaves them running. DestroyEntitySystem is last, so no
    // other Update of the tick comes after it.
    systems.Add<MatchEndSystem, ApplyCheatsSystem, TrailCleanupSystem, ZoneCleanupSystem, DestroyEntitySystem>();
}

void GameplayGroups::SetEnabled(Frame& frame, bool isEnabled) {
    // Has to use the same test as AddSystemsUser, since only the group of the current mode was put
    // in the schedule.
    if (frame.Config().IsTeamBattle()) {
        frame.SetSystemEnabled<TeamBattleGameplaySystemGroup>(isEnabled);
    } else {
        frame.SetSystemEnabled<GameplaySystemGroup>(isEnabled);
    }
}

} // namespace Corvel::Simulation
