/*
 * Lists the factories for the app's lifecycle and screen layout, the alert for failed saves,
 * statistics, notifications, and the player's account and activity. The list is fixed: no
 * platform, setting or permission is checked while it is built.
 */
#include "app/installers/PreloaderServicesInstaller.h"

#include "appservices/notifications/FCMService.h"
#include "appservices/notifications/FriendRequestAcceptedNotificationHandler.h"
#include "appservices/notifications/FriendRequestReceivedNotificationHandler.h"
#include "appservices/notifications/JoinRoomNotificationHandler.h"
#include "appservices/notifications/NotificationPermissionService.h"
#include "core/lifecycle/AppLifecycleService.h"
#include "core/screen/ScreenLayoutService.h"
#include "meta/home/settings/SaveFailureAlert.h"
#include "meta/home/statistics/StatisticsController.h"
#include "social/player/NakamaPlayerService.h"
#include "social/player/PlayerActivityService.h"
#include "social/session/NakamaFeaturesService.h"

namespace Corvel {

std::vector<ServicesInstaller::Factory> PreloaderServicesInstaller::GetServices() const {
    // The three notification handlers are services in their own right, one for each kind of
    // notification: joining a room, a friend request accepted and a friend request received. A
    // handler for a further kind needs its own entry, as FCMService does not bring the handlers in
    // from here.
    return {
        Create<AppLifecycleService>,
        Create<SaveFailureAlert>,
        Create<ScreenLayoutService>,
        Create<FCMService>,
        Create<StatisticsController>,
        Create<NotificationPermissionService>,
        Create<NakamaPlayerService>,
        Create<NakamaFeaturesService>,
        Create<PlayerActivityService>,
        Create<JoinRoomNotificationHandler>,
        Create<FriendRequestAcceptedNotificationHandler>,
        Create<FriendRequestReceivedNotificationHandler>,
    };
}

} // namespace Corvel
