/*
 * Builds the arena of the team battle as services of the scene layer. Pools and ground come before
 * the match, and services start in the order of the calls. The host starts WithRegistry, so its
 * controller does not initialise itself on wake. Services added before the Install call belong to
 * a plain installer, and those after it to TeamBattleServicesInstaller.
 */
#include "app/installers/TeamBattleServicesInstaller.h"
#include "app/scenes/GameScenes.h"
#include "app/scenes/ServiceHost.h"
#include "gameplay/arena/edge/MapEdgeSparksVfxController.h"
#include "gameplay/arena/train/cars/EnemyTrainCarsPool.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/territory/geometry/LayersProvider.h"
#include "meta/events/teambattle/arena/TeamBattleGameplay.h"
#include "meta/events/teambattle/arena/TeamBattlePlayerConfig.h"
#include "meta/events/teambattle/arena/TeamBattlePlayground.h"
#include "meta/events/teambattle/arena/TeamBattlePools.h"
#include "meta/events/teambattle/arena/TeamBattleZoneManager.h"
#include "meta/events/teambattle/arena/pumps/TeamBattleColorPumpManager.h"
#include "utils/pooling/ScenePoolsManagers.h"

namespace Corvel {

namespace {

// Hands the bot and zone pools a Build function instead of a finished object, so making players
// and zones is left to the pools. Both have an initial size of 8, under caps of 12 and 24.
void AddPools(TeamBattlePoolsManager& pools) {
    pools.AddPool<TeamBattleBotsPool>(
        {{.DefaultTemplate = TeamBattlePlayer::Build, .InitialSize = 8, .InitialPackSize = 2, .PoolCap = 12}});
    pools.AddPool<TeamBattleZonesPool>(
        {{.DefaultTemplate = TeamBattleZone::Build, .InitialSize = 8, .InitialPackSize = 4, .PoolCap = 24}});
    pools.AddPool<EnemyTrainCarsPool>(EnemyTrainCarsPool::Variants());
}

} // namespace

void GameScenes::BuildTeamBattle(Node& root) {
    ServiceHost services(root, ServiceControllerIds::SceneTeamBattle, ServiceLayers::Scene,
                         ServiceHost::Start::WithRegistry);
    services.Add<LayersProvider>();
    AddPools(services.Add<TeamBattlePoolsManager>());

    // The ground
    services.Build<MinimapController>();
    services.Build<TeamBattlePlayground>();

    // The match
    const TeamBattleArenaConfig& arena = TeamBattleArenaConfig::Get();
    auto& players = services.Add<TeamBattleZoneManager>();
    // The start points are set after Add has already assigned the service, which works because Add
    // returns a reference to that same component.
    players.TeamStartPoints = arena.TeamStartPoints;
    players.EnemyStartPoints = arena.EnemyStartPoints;
    services.Install<TeamBattleServicesInstaller>();
    services.Build<TeamBattleGameplay>();
    services.Add<TeamBattleColorPumpManager>();
    services.Build<MapEdgeSparksVfxController>();
}

} // namespace Corvel
