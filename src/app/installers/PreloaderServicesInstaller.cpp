#include "app/installers/PreloaderServicesInstaller.h"

#include "core/lifecycle/AppLifecycleService.h"
#include "core/screen/ScreenLayoutService.h"
#include "meta/home/statistics/StatisticsController.h"

namespace Corvel {

std::vector<ServicesInstaller::Factory> PreloaderServicesInstaller::GetServices() const {
    return {
        Create<AppLifecycleService>, Create<ScreenLayoutService>,
        // TODO(appservices/notifications): FCMService
        Create<StatisticsController>,
        // TODO(appservices/notifications): NotificationPermissionService
        // TODO(social): NakamaPlayerService
        // TODO(social): NakamaFeaturesService
        // TODO(social): PlayerActivityService
        // TODO(appservices/notifications): JoinRoomNotificationHandler
        // TODO(appservices/notifications): FriendRequestAcceptedNotificationHandler
        // TODO(appservices/notifications): FriendRequestReceivedNotificationHandler
    };
}

} // namespace Corvel
