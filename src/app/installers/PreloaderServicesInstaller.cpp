#include "app/installers/PreloaderServicesInstaller.h"

#include "core/lifecycle/AppLifecycleService.h"
#include "core/screen/ScreenLayoutService.h"
#include "meta/home/statistics/StatisticsController.h"

namespace Corvel {

std::vector<ServicesInstaller::Factory> PreloaderServicesInstaller::GetServices() const {
    return {
        Create<AppLifecycleService>, Create<ScreenLayoutService>,
        // TODO(appservices): FCMService
        Create<StatisticsController>,
        // TODO(appservices): NotificationPermissionService
        // TODO(social): NakamaPlayerService
        // TODO(social): NakamaFeaturesService
        // TODO(social): PlayerActivityService
        // TODO(appservices): JoinRoomNotificationHandler
        // TODO(appservices): FriendRequestAcceptedNotificationHandler
        // TODO(appservices): FriendRequestReceivedNotificationHandler
    };
}

} // namespace Corvel
