/*
 * Builds the scene of an online match. Pools, theme and match services come first; then a
 * SceneViewContext is filled from the main camera and given to the EntityViewUpdater, along with
 * one view template for each of players, zones and trails. Input polling, skin preloading and the
 * sky come last. The camera is fetched and not built, so a MainCameraController must already be
 * registered.
 */
#include "app/scenes/GameScenes.h"
#include "app/scenes/ServiceHost.h"
#include "core/camera/MainCameraController.h"
#include "gameplay/arena/train/cars/EnemyTrainCarsPool.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/match/player/crown/CrownViewsPool.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "online/lobby/PartyPlayground.h"
#include "online/party/match/PartyModeGameplayController.h"
#include "online/views/camera/SceneViewContext.h"
#include "online/views/camera/ViewStencilIdService.h"
#include "online/views/common/TeamColors.h"
#include "online/views/input/LockstepInputPolling.h"
#include "online/views/kit/EntityViewUpdater.h"
#include "online/views/kit/LockstepMatchRunner.h"
#include "online/views/player/MatchSkinPreloader.h"
#include "online/views/player/PlayerView.h"
#include "online/views/scene/SkyboxInitializer.h"
#include "online/views/teams/TeamReviveViews.h"
#include "online/views/trails/TrailView.h"
#include "online/views/zones/ZoneView.h"
#include "ui/kit/Theme.h"
#include "utils/pooling/ScenePoolsManagers.h"

namespace Corvel {

namespace {

// Turns a view class into a template the updater can store. The lambda builds the view under the
// given parent, then looks up the VandorEntityView on the node that owns it, so that views of
// different classes come back as one type. A class used here needs a static Build whose result has
// such an owner. Nothing is built until the updater calls the template.
template <class View>
Online::EntityViewUpdater::ViewTemplate ViewOf() {
    return [](Node& parent) {
        return Ref<Online::VandorEntityView>(View::Build(parent)->Owner().template Get<Online::VandorEntityView>());
    };
}

} // namespace

void GameScenes::BuildMultiplayerGame(Node& root) {
    using namespace Online;
    ServiceHost services(root, ServiceControllerIds::SceneMultiplayer, ServiceLayers::Scene,
                         ServiceHost::Start::WithRegistry);
    auto& pools = services.Add<MultiplayerPoolsManager>();
    // Shared with the gameplay scene, unlike the crowns' sizes below, which are smaller here: 1
    // and 2 against 3 and 4.
    pools.AddPool<EnemyTrainCarsPool>(EnemyTrainCarsPool::Variants());
    pools.AddPool<CrownViewsPool>({{.DefaultTemplate = CrownView::Build, .InitialSize = 1, .PoolCap = 2}});
    services.Add<GameplayContainerController>();
    root.CreateChild("TeamBattleTheme").Add<TeamBattleThemeInitializer>(TeamBattleTheme::CreateDefault());
    services.Assign(MakeRef<ViewStencilIdService>());
    services.Add<LockstepMatchRunner>();
    services.Add<PartyModeGameplayController>();
    services.Build<MinimapController>();
    services.Build<PartyPlayground>();

    auto& context = root.CreateChild("SceneViewContext").Add<SceneViewContext>();
    // Used straight away for both the camera and the follow target, so this scene can only be
    // built while that controller is available.
    const auto camera = ServiceController::Get<MainCameraController>();
    context.GameplayCamera = camera->GetCamera();
    context.CameraController = camera->GetFollowTarget();

    auto& views = services.Add<EntityViewUpdater>();
    // The context is passed on only after both of its camera fields are set, and before the first
    // template is registered.
    views.SetContext(context);
    // The kind chooses the template: an entity of a new kind needs its own SetTemplate line beside
    // these three.
    views.SetTemplate(VandorEntityView::Kind::Player, ViewOf<PlayerView>());
    views.SetTemplate(VandorEntityView::Kind::Zone, ViewOf<Online::ZoneView>());
    views.SetTemplate(VandorEntityView::Kind::Trail, ViewOf<TrailView>());
    // The grave's builder is passed as a function, to be called by the view and not here.
    root.CreateChild("TeamRevives")
        .Add<Online::TeamReviveCollectibleView>(Online::TeamReviveCollectibleView::BuildGrave);
    LockstepInputPolling::Build(root);
    root.CreateChild("MatchSkinPreloader").Add<MatchSkinPreloader>();
    auto& skybox = root.CreateChild("Skybox").Add<SkyboxInitializer>();
    // Three colours from top to bottom; the middle one is mixed halfway between the theme's two
    // sea colours, so it follows any change to them.
    skybox.Defaults = {Kit::Theme::SeaTop, Lerp(Kit::Theme::SeaTop, Kit::Theme::SeaBottom, 0.5f),
                       Kit::Theme::SeaBottom};
}

} // namespace Corvel
