/*
 * Builds the Main scene on one ServiceHost: the bots' profiles and difficulty first, then the
 * installer's list, the camera, the game manager and the controllers of home, events and party.
 * The widget pool, the lights and the shared effects close the list. Two steps depend on a result
 * from just before: the widget config is completed before it is moved away, and the effect pools
 * need the MainPoolsManager.
 */
#include "app/installers/SceneMainServicesInstaller.h"
#include "app/scenes/EffectServices.h"
#include "app/scenes/GameScenes.h"
#include "app/scenes/ServiceHost.h"
#include "characters/health/CharacterHealthbarView.h"
#include "core/camera/MainCameraController.h"
#include "gameplay/arena/borders/GameplayBordersController.h"
#include "gameplay/bots/profiles/BotProfileProvider.h"
#include "gameplay/bots/tuning/DifficultyTuningSystemController.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/pools/ObjectPoolManager.h"
#include "meta/events/collecttowin/CollectToWinController.h"
#include "meta/events/killtowin/KillToWinController.h"
#include "meta/events/teambattle/TeamBattleController.h"
#include "meta/home/GameAbandonmentController.h"
#include "meta/home/HomeController.h"
#include "meta/home/revive/RevivePopupController.h"
#include "meta/home/settings/ServerTroubleNotice.h"
#include "online/party/PartyModeService.h"
#include "powers/ui/PowersUIProgressController.h"
#include "sdk/analytics/LevelEndSoftLockTracker.h"
#include "skins/SkinNotificationController.h"
#include "skins/achievements/PassiveDailyCheck.h"
#include "skins/outfits/CharacterOutfitsController.h"
#include "ui/playerhud/NameTagStacking.h"
#include "ui/playerhud/PlayerHudViewsPool.h"
#include "utils/lighting/LightViews.h"
#include "utils/pooling/ScenePoolsManagers.h"

namespace Corvel {

void GameScenes::BuildMain(Node& root) {
    ServiceHost services(root, ServiceControllerIds::SceneMain, ServiceLayers::Scene);
    services.Assign(MakeRef<BotProfileProvider>());
    services.Assign(MakeRef<DifficultyTuningSystemController>());
    // Brings in the services of SceneMainServicesInstaller at this point, after the two assigned
    // above and before all that follow.
    services.Install<SceneMainServicesInstaller>();
    services.Assign(MakeRef<GameplayBordersController>());
    // The multiplayer scene builds no camera controller of its own; it asks ServiceController for
    // this type and takes its camera and follow target.
    services.Build<MainCameraController>();
    services.Add<GameManager>();
    root.CreateChild("LevelEndSoftLockTracker").Add<LevelEndSoftLockTracker>();
    services.Add<HomeController>();
    services.Add<CharacterOutfitsController>();
    services.Add<KillToWinController>();
    services.Add<CollectToWinController>();
    services.Add<TeamBattleController>();
    services.Add<SkinNotificationController>();
    services.Add<PassiveDailyCheck>();
    services.Add<RevivePopupController>();
    services.Add<GameAbandonmentController>();
    services.Add<PartyModeService>();
    services.Add<ServerTroubleNotice>();
    PoolPreRegisteredItemsConfig pooledWidgets = PowersUIProgressController::PoolEntries();
    // The power widgets and the health bar share one pool, so this entry has to be added before
    // the config is moved into ObjectPoolManager on the next line; the local must not be read
    // after that.
    pooledWidgets.Entries.push_back({CharacterHealthbarView::PoolKey, CharacterHealthbarView::Build, 2, 2});
    services.Add<ObjectPoolManager>(std::move(pooledWidgets));
    services.Build<HomeLightView>();
    services.Build<GameplayLightView>();
    AddEffectServices(services);
    auto& pools = services.Add<MainPoolsManager>();
    AddEffectPools(pools);
    // AddPool returns the new pool, and NameTagStacking is added to that pool's own node, beside
    // the component that holds the views. The cap of 16 equals that of the gameplay scene's
    // BotsPool.
    pools
        .AddPool<PlayerHudViewsPool>(
            {{.DefaultTemplate = PlayerHudView::Build, .InitialSize = 6, .InitialPackSize = 2, .PoolCap = 16}})
        .Owner()
        .Add<NameTagStacking>();
}

} // namespace Corvel
