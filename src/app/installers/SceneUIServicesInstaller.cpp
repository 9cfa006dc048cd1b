#include "app/installers/SceneUIServicesInstaller.h"

#include "ui/framework/capture/UIPopupBackgroundBlitService.h"
#include "ui/framework/prewarm/UIPrewarmController.h"

namespace Corvel {

std::vector<ServicesInstaller::Factory> SceneUIServicesInstaller::GetServices() const {
    return {
        // TODO(ui/widgets): AsyncSpriteLoader
        // TODO(characters): CardsDealsController
        // TODO(characters): ShopNotificationManager
        // TODO(social): FriendsNotificationService
        // TODO(online/lobby): InvitesNotificationService
        Create<UIPrewarmController>,
        Create<UIPopupBackgroundBlitService>,
    };
}

} // namespace Corvel
