#include "app/installers/SceneUIServicesInstaller.h"

namespace Corvel {

std::vector<ServicesInstaller::Factory> SceneUIServicesInstaller::GetServices() const {
    return {
        // TODO(ui): AsyncSpriteLoader
        // TODO(characters): CardsDealsController
        // TODO(characters): ShopNotificationManager
        // TODO(social): FriendsNotificationService
        // TODO(online/lobby): InvitesNotificationService
        // TODO(ui): UIPrewarmController
        // TODO(ui): UIPopupBackgroundBlitService
    };
}

} // namespace Corvel
