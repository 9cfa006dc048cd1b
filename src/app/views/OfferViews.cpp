#include "app/views/GameViews.h"
#include "meta/offers/DynamicSpecialOfferPopupView.h"
#include "meta/offers/NotEnoughPopUpView.h"

namespace Corvel {

void GameViews::AddOffers(UIConfiguration& views) {
    views.AddPopup<NotEnoughPopUpView>();
    views.AddPopup<DynamicSpecialOfferPopupView>();
}

} // namespace Corvel
