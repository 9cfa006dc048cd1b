/*
 * Builds the scene of the interface. The camera comes first because UIController takes it,
 * together with the view list from GameViews. The header, the toasts and similar controllers are
 * then built below the UI's own node, so they depend on the UI existing and follow its place in
 * the hierarchy.
 */
#include "app/installers/SceneUIServicesInstaller.h"
#include "app/scenes/GameScenes.h"
#include "app/scenes/ServiceHost.h"
#include "app/views/GameViews.h"
#include "core/camera/UiCameraController.h"
#include "economy/header/HeaderView.h"
#include "gameplay/hud/texts/FlyingTextController.h"
#include "gameplay/hud/texts/GamePlayTextEffectController.h"
#include "meta/chapters/ui/ChaptersOverlayView.h"
#include "meta/home/authority/HomeScreenAuthorityController.h"
#include "meta/missions/daily/WeeklyMissionsNotificationController.h"
#include "online/lobby/modes/PartyModeSelector.h"
#include "social/notifications/LiveNotificationService.h"
#include "ui/framework/UIController.h"
#include "ui/navbar/NavBarController.h"
#include "ui/navbar/NavBarUnlocksController.h"
#include "ui/progress/LevelProgressController.h"
#include "ui/toasts/ToastController.h"
#include "ui/widgets/PersistentConfettiView.h"

namespace Corvel {

void GameScenes::BuildUI(Node& root) {
    ServiceHost services(root, ServiceControllerIds::SceneUI, ServiceLayers::Scene);
    services.Install<SceneUIServicesInstaller>();
    services.Add<PartyModeSelector>();
    const Handle<Camera> camera = services.Build<UiCameraController>().GetCamera();

    const Ref<UIController> ui = UIController::Build(root, GameViews::CreateConfiguration(), camera);
    // Assign registers a service without moving its node, so the place is set by hand. As first
    // sibling the UI stands ahead of the nodes made above, although it was created after them.
    ui->Owner().SetAsFirstSibling();
    services.Assign(ui);
    services.Build<HomeScreenAuthorityController>();
    // The host's own Build would pass the scene root as parent. These need the UI's node instead,
    // so they are built directly and then assigned.
    services.Assign(NavBarController::Build(ui->Owner()));
    services.Add<NavBarUnlocksController>();
    services.Assign(HeaderView::Build(ui->Owner()));
    services.Assign(LevelProgressController::Build(ui->Owner()));
    services.Assign(FlyingTextController::Build(ui->Owner()));
    services.Assign(GamePlayTextEffectController::Build(ui->Owner()));
    services.Assign(PersistentConfettiView::Build(ui->Owner()));
    services.Assign(ToastController::Build(ui->Owner()));
    services.Assign(LiveNotificationService::Build(ui->Owner()));
    services.Assign(WeeklyMissionsNotificationController::Build(ui->Owner()));
    // The overlay hangs below a layer and not directly below the UI's node. The result of
    // LayerRoot is dereferenced at once, so that layer must exist by now.
    services.Assign(ChaptersOverlayView::Build(*ui->LayerRoot(UIViewLayerType::ScreensOverlay)));
}

} // namespace Corvel
