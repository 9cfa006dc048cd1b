/*
 * Completes the popup's data before opening it: a way back after a currency purchase, the lifetime
 * token, and, for an offer the player opened, the seen marks.
 */
#include "skins/outfits/popup/OutfitsPopupHandler.h"

#include "characters/shop/ShopNotificationManager.h"
#include "core/services/ServiceController.h"
#include "meta/events/EventsController.h"
#include "skins/outfits/CharacterOutfitPersistentData.h"
#include "skins/outfits/popup/OutfitsPopupView.h"
#include "ui/framework/UIController.h"

namespace Corvel {

Task<> OutfitsPopupHandler::ShowOutfitsPopup(OutfitsPopupViewData data) {
    // The lambda copies the data while its callback is still empty, so the copy does not hold
    // itself, and each reopening builds a fresh callback here.
    if (!data.PurchaseCompleteCallback) {
        // Once the missing currency is bought, the same outfit comes back.
        data.PurchaseCompleteCallback = WhileAlive(this, [this, again = data] { ShowOutfitsPopup(again).Forget(); });
    }
    data.LifetimeToken = LifetimeToken();
    if (data.Offer && !data.AutomaticallyOpened) {
        CharacterOutfitPersistentData::SetSeenOfferEventInstanceId(
            EventsController::GetLastEventInstanceId(EventId::CharacterOutfits));
        data.Offer->PopupSeen = true;
        if (const auto shop = ServiceController::TryGet<ShopNotificationManager>()) {
            shop->SetOutfitDealHighlight(false);
        }
    }
    // The data is moved away here, so every change to it must come earlier.
    co_await ServiceController::Get<UIController>()->OpenPopup<OutfitsPopupView>(LifetimeToken(), std::move(data));
}

} // namespace Corvel
