/*
 * Fills the ProjectMain controller, on the project layer, through one ServiceHost. The installer
 * goes in first, so the services listed after it are assigned to that installer and not to a plain
 * one that the host would create. No start mode is passed, so the controller initialises on wake.
 */
#include "app/installers/AppServices.h"
#include "app/installers/ProjectMainServicesInstaller.h"
#include "app/scenes/GameScenes.h"
#include "app/scenes/ServiceHost.h"
#include "appservices/notifications/DesktopNotificationRelay.h"
#include "characters/CharactersManager.h"
#include "economy/EconomyController.h"
#include "meta/home/flightmode/FlightModeController.h"
#include "meta/home/statistics/PlaytimeController.h"
#include "meta/missions/RareSkinsUnlockManager.h"
#include "online/lobby/RoomInviteService.h"
#include "sdk/analytics/MarketingEventsHandler.h"
#include "skins/SkinController.h"
#include "social/friends/FriendsService.h"

namespace Corvel {

void GameScenes::BuildProjectScope(Node& root) {
    ServiceHost services(root, ServiceControllerIds::ProjectMain, ServiceLayers::Project);
    services.Install<ProjectMainServicesInstaller>();
    services.Add<SkinController>();
    services.Add<CharactersManager>();
    services.Assign(MakeRef<RareSkinsUnlockManager>());
    services.Add<PlaytimeController>();
    services.Add<FlightModeController>();
    services.Add<MarketingEventsHandler>();
    services.Add<FriendsService>();
    services.Assign(MakeRef<RoomInviteService>());
    services.Assign(MakeRef<DesktopNotificationRelay>());
    // The helper receives the same host, so an installer that it adds becomes the one that takes
    // the economy below.
    AddAppServices(services);
    services.Assign(MakeRef<EconomyController>());
}

} // namespace Corvel
