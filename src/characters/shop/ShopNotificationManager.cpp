/*
 * Keeps two independent reasons for the shop tab's badge and pushes the combined result to the
 * navigation bar whenever either is set.
 */
#include "characters/shop/ShopNotificationManager.h"

#include "characters/shop/CharactersShopScreenView.h"
#include "ui/navbar/NavBarController.h"

namespace Corvel {

void ShopNotificationManager::SetFreeDealAvailable(bool available) {
    _freeDealAvailable = available;
    RefreshShopNotification();
}

void ShopNotificationManager::SetOutfitDealHighlight(bool highlight) {
    _outfitDealHighlight = highlight;
    RefreshShopNotification();
}

void ShopNotificationManager::RefreshShopNotification() {
    // With no navigation bar the flags are still kept, and a later refresh applies them.
    if (_navBar.TryGet()) {
        _navBar->SetNotificationActive<CharactersShopScreenView>(IsShopNotificationShown());
    }
}

} // namespace Corvel
