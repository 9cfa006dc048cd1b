/*
 * Returns the factories of seven interface services, from sprite loading and shop deals to
 * notifications, prewarming and popup backgrounds, as a new vector on each call.
 */
#include "app/installers/SceneUIServicesInstaller.h"

#include "characters/shop/CardsDealsController.h"
#include "characters/shop/ShopNotificationManager.h"
#include "online/lobby/invites/InvitesNotificationService.h"
#include "social/friends/FriendsNotificationService.h"
#include "ui/framework/capture/UIPopupBackgroundBlitService.h"
#include "ui/framework/prewarm/UIPrewarmController.h"
#include "ui/sprites/AsyncSpriteLoader.h"

namespace Corvel {

std::vector<ServicesInstaller::Factory> SceneUIServicesInstaller::GetServices() const {
    // The factories are listed and not called, so no service exists yet when this returns.
    return {
        Create<AsyncSpriteLoader>,
        Create<CardsDealsController>,
        Create<ShopNotificationManager>,
        Create<FriendsNotificationService>,
        Create<InvitesNotificationService>,
        Create<UIPrewarmController>,
        Create<UIPopupBackgroundBlitService>,
    };
}

} // namespace Corvel
