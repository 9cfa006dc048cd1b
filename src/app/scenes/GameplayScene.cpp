/*
 * Builds the scene of a match on one ServiceHost. The geometry services and the pools come first,
 * then the installer's services, the ground and the match, with the debug trackers last. The order
 * matters: nodes wake as they are made, and the path graph that GameplayController receives is
 * read from the PlaygroundView built before it.
 */
#include "app/installers/DebugGameplayTrackersInstaller.h"
#include "app/installers/GameplayServicesInstaller.h"
#include "app/scenes/GameScenes.h"
#include "app/scenes/ServiceHost.h"
#include "characters/health/CharactersHealthBarManager.h"
#include "engine/navigation/Pathfinder.h"
#include "gameplay/arena/edge/MapEdgeSparksVfxController.h"
#include "gameplay/arena/edge/lights/BorderLightsController.h"
#include "gameplay/arena/mechanics/GameplayMechanicsController.h"
#include "gameplay/arena/pump/PumpTowerPool.h"
#include "gameplay/arena/rules/PassiveBotsOnReviveController.h"
#include "gameplay/arena/towers/TowersController.h"
#include "gameplay/arena/train/cars/EnemyTrainCarsPool.h"
#include "gameplay/arena/tutorial/QuickRespawnController.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/feedback/BlinkingTrailController.h"
#include "gameplay/match/pickups/AttractableSpawnableService.h"
#include "gameplay/match/player/crown/CrownViewsPool.h"
#include "gameplay/match/pools/GameplayPools.h"
#include "gameplay/match/spawning/SpawnManager.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/arena/ZonesTexturesReworkController.h"
#include "gameplay/territory/collision/CustomCollisionController.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "gameplay/territory/geometry/LayersProvider.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "meta/bonus/BonusGameController.h"
#include "meta/bonus/spawning/BonusGameSpawnManager.h"
#include "meta/bonus/ui/BonusGameSpinService.h"
#include "meta/events/collecttowin/match/CollectToWinSpawnController.h"
#include "meta/world/CountryShapesController.h"
#include "powers/spawnable/SpawnablePowersManager.h"
#include "qa/autorun/AutoRunController.h"
#include "sdk/ads/BreaktimeOverlayController.h"
#include "sdk/ads/BreaktimeTimerController.h"
#include "utils/pooling/ScenePoolsManagers.h"

namespace Corvel {

namespace {

// Takes the manager that BuildGameplay has just added and gives it the pools of the match. Where a
// field such as InitialPackSize is left out, the config's own default applies.
void AddPools(GameplayPoolsManager& pools) {
    pools.AddPool<BotsPool>(
        {{.DefaultTemplate = Player::Build, .InitialSize = 8, .InitialPackSize = 2, .PoolCap = 16}});
    // The zones' sizes are each one above the bots': 9 against 8 at the start, and 17 against 16
    // at the cap. Whoever changes one pool should look at the other.
    pools.AddPool<ZonesPool>({{.DefaultTemplate = Zone::Build, .InitialSize = 9, .InitialPackSize = 3, .PoolCap = 17}});
    pools.AddPool<PumpTowerPool>({{.DefaultTemplate = GameplayColorPumpItem::Build, .InitialSize = 2, .PoolCap = 12}});
    // The multiplayer scene uses the same Variants(), so a change to them reaches both scenes.
    pools.AddPool<EnemyTrainCarsPool>(EnemyTrainCarsPool::Variants());
    // Larger than in the multiplayer scene, which starts with 1 and caps at 2.
    pools.AddPool<CrownViewsPool>({{.DefaultTemplate = CrownView::Build, .InitialSize = 3, .PoolCap = 4}});
}

} // namespace

void GameScenes::BuildGameplay(Node& root) {
    // The multiplayer scene also passes WithRegistry, while the main and chapter scenes keep the
    // host's default start.
    ServiceHost services(root, ServiceControllerIds::SceneGameplay, ServiceLayers::Scene,
                         ServiceHost::Start::WithRegistry);
    services.Add<LayersProvider>();
    services.Add<GameplayContainerController>();
    // Add returns the manager it made, so the pools are registered at once, before the installer's
    // services and everything below them.
    AddPools(services.Add<GameplayPoolsManager>());
    services.Install<GameplayServicesInstaller>();

    // The ground
    services.Build<MinimapController>();
    services.Assign(MakeRef<ZonesTexturesReworkController>());
    services.Build<BorderLightsController>();
    // Kept for the match below: GameplayController takes the owner of this arena's pathfinder as
    // its path graph, so the arena has to be built before it.
    const PlaygroundView& arena = services.Build<PlaygroundView>();
    services.Build<CountryShapesController>();
    services.Add<ZoneManager>();
    services.Add<CustomCollisionController>();

    // The match
    services.Build<GameplayController>().SetPathGraph(arena.GetPathfinder().Owner());
    services.Build<SpawnManager>();
    services.Add<CollectToWinSpawnController>();
    services.Add<BreaktimeTimerController>();
    // Sits on a named child node of its own, made directly under the root and not through the
    // host.
    root.CreateChild("BreaktimeOverlay").Add<BreaktimeOverlayController>();
    services.Build<AutoRunController>();
    services.Add<GameplayMechanicsController>();
    services.Add<AttractableSpawnableService>();
    services.Build<BlinkingTrailController>();
    services.Build<TowersController>();
    services.Add<QuickRespawnController>();
    services.Add<PassiveBotsOnReviveController>();
    services.Add<CharactersHealthBarManager>();
    services.Add<SpawnablePowersManager>();
    services.Build<MapEdgeSparksVfxController>();
    services.Add<BonusGameSpinService>();
    services.Add<BonusGameSpawnManager>();
    // Follows the spin service and the spawn manager of the bonus game, so it is also made after
    // them.
    services.Add<BonusGameController>();

    // Installed last, when everything else in the scene has been made.
    services.Install<DebugGameplayTrackersInstaller>();
}

} // namespace Corvel
