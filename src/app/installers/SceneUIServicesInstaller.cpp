#include "app/installers/SceneUIServicesInstaller.h"

#include "social/friends/FriendsNotificationService.h"
#include "ui/framework/capture/UIPopupBackgroundBlitService.h"
#include "ui/framework/prewarm/UIPrewarmController.h"
#include "ui/sprites/AsyncSpriteLoader.h"

namespace Corvel {

std::vector<ServicesInstaller::Factory> SceneUIServicesInstaller::GetServices() const {
    return {
        Create<AsyncSpriteLoader>,
        // TODO(characters/shop): CardsDealsController
        // TODO(characters/shop): ShopNotificationManager
        Create<FriendsNotificationService>,
        // TODO(online/lobby): InvitesNotificationService
        Create<UIPrewarmController>,
        Create<UIPopupBackgroundBlitService>,
    };
}

} // namespace Corvel
