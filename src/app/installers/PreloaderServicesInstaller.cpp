#include "app/installers/PreloaderServicesInstaller.h"

#include "appservices/notifications/NotificationPermissionService.h"
#include "core/lifecycle/AppLifecycleService.h"
#include "core/screen/ScreenLayoutService.h"
#include "meta/home/statistics/StatisticsController.h"
#include "social/player/NakamaPlayerService.h"
#include "social/player/PlayerActivityService.h"
#include "social/session/NakamaFeaturesService.h"

namespace Corvel {

std::vector<ServicesInstaller::Factory> PreloaderServicesInstaller::GetServices() const {
    return {
        Create<AppLifecycleService>, Create<ScreenLayoutService>,
        // TODO(appservices/notifications): FCMService
        Create<StatisticsController>, Create<NotificationPermissionService>, Create<NakamaPlayerService>,
        Create<NakamaFeaturesService>, Create<PlayerActivityService>,
        // TODO(appservices/notifications): JoinRoomNotificationHandler
        // TODO(appservices/notifications): FriendRequestAcceptedNotificationHandler
        // TODO(appservices/notifications): FriendRequestReceivedNotificationHandler
    };
}

} // namespace Corvel
