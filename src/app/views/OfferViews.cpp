/*
 * Registers the character shop and the popups for offers and for a lack of funds.
 */
#include "app/views/GameViews.h"
#include "characters/shop/CharactersShopScreenView.h"
#include "meta/home/availability/ScreenAvailabilityConditions.h"
#include "meta/offers/DynamicSpecialOfferPopupView.h"
#include "meta/offers/IAPStoreConfig.h"
#include "meta/offers/NotEnoughPopUpView.h"

namespace Corvel {

void GameViews::AddOffers(UIConfiguration& views) {
    // The shop has two gates, the IAPStoreConfig type and a condition object; the popups below
    // have neither.
    views.AddScreen<CharactersShopScreenView>()
        .On(UIViewLayerType::MainScreens)
        .Cached()
        .Requires(typeid(IAPStoreConfig))
        .When(MakeRef<CharacterShopScreenAvailabilityCondition>());
    views.AddPopup<NotEnoughPopUpView>();
    views.AddPopup<DynamicSpecialOfferPopupView>();
}

} // namespace Corvel
