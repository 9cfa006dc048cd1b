/*
 * Shows a chest with its price and switches the item between paying that price and watching a
 * video. SetupChestDeal stores the price and decides first; the decision is made again when the
 * item is enabled and when the balance of the price's currency changes. These paths end in
 * SetRvDeal, which keeps the footers, the icon, the button and the _rvDeal flag in step.
 */
#include "characters/shop/items/ClassicChestDealItem.h"

#include "characters/shop/CharacterPowersRVConfig.h"
#include "characters/shop/CharacterPowersRVManager.h"
#include "economy/CurrenciesController.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/effects/UIShinePlayback.h"

namespace Corvel {

bool ClassicChestDealItem::IsRvDealFor(CurrencyAmount price, std::int64_t balance) {
    const auto& config = CharacterPowersRVManager::Config();
    // Any currency other than GE takes the CO cap.
    const int cap = price.Currency == Currency::GE ? config.ClassicChestMaxGE : config.ClassicChestMaxCO;
    // With a cap of 100 and a price of 80, a balance of 50 gives a video and a balance of 80 does
    // not, since the price can then be paid. A price of 120 is over the cap at any balance.
    return balance < price.Quantity && price.Quantity <= cap;
}

void ClassicChestDealItem::OnEnable() {
    _button->Click.Subscribe(this, [this] { OnClassicChestClicked.Raise(); });
    CurrenciesController::OnCurrencyChanged.Subscribe(this, &ClassicChestDealItem::OnCurrencyChanged);
    // The balance may have changed while the item was disabled and unsubscribed.
    RefreshRvDeal();
}

void ClassicChestDealItem::OnDisable() {
    _button->Click.UnsubscribeAll(this);
    CurrenciesController::OnCurrencyChanged.UnsubscribeAll(this);
}

void ClassicChestDealItem::SetupChestDeal(CurrencyAmount sink) {
    _sink = sink;
    _amountLabel->SetText(std::to_string(sink.Quantity));
    _currencyIcon->SetSprite(CurrencySpriteHelper::GetSpriteForCurrency(sink, /*blueOutline=*/true));
    const bool isRvDeal =
        CharacterPowersRVManager::IsEnabled() && IsRvDealFor(sink, CurrenciesController::GetCurrency(sink.Currency));
    SetRvDeal(isRvDeal);
}

void ClassicChestDealItem::RefreshRvDeal() {
    // With the manager disabled, or a price without a currency, the display stays as it is.
    if (CharacterPowersRVManager::IsEnabled() && _sink.Currency != Currency::None) {
        SetRvDeal(IsRvDealFor(_sink, CurrenciesController::GetCurrency(_sink.Currency)));
    }
}

void ClassicChestDealItem::OnCurrencyChanged(Currency currency, std::int64_t, std::int64_t, const CurrencyHudOptions&) {
    // The balance passed in is ignored: RefreshRvDeal reads it from CurrenciesController, which
    // must already hold the new value when the event is raised.
    if (currency == _sink.Currency) {
        RefreshRvDeal();
    }
}

void ClassicChestDealItem::SetRvDeal(bool active) {
    // Read before the flag is overwritten, so that the button's video state is set up on the
    // change from price to video and not on later refreshes.
    const bool wasRvDeal = _rvDeal;
    _rvFooter->SetActive(active);
    _priceFooter->SetActive(!active);
    _rvDeal = active;
    _rvIcon->Owner().SetActive(active);
    _button->SetIsRvButton(active);
    if (active && !wasRvDeal) {
        _button->SetRvLoaded(true);
        _button->CheckRvEventSubscription();
    }
}

void ClassicChestDealItem::Highlight() {
    UIShinePlayback::Play(_flare, /*reset=*/true);
}

} // namespace Corvel
