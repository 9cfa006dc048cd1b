/*
 * Fills a currency pack with its reward, price and icon, and reports a press with the product,
 * currency and icon position. Setup has to run before a press, since the product id is empty until
 * then.
 */
#include "characters/shop/items/CardShopCurrencyItem.h"

#include "economy/display/CurrencyFormatHelperExtensions.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/effects/UIShinePlayback.h"

namespace Corvel {

void CardShopCurrencyItem::OnEnable() {
    _button->Click.Subscribe(this, &CardShopCurrencyItem::OnBuyPressed);
}

void CardShopCurrencyItem::OnDisable() {
    _button->Click.UnsubscribeAll(this);
}

void CardShopCurrencyItem::Setup(std::string productId, int rewardAmount, const std::string& formattedPrice) {
    _productId = std::move(productId);
    _reward->SetText(CurrencyFormatHelperExtensions::FormatCurrencyNumber(rewardAmount));
    _price->SetText(formattedPrice);
    // The loading bar and the price label are exact opposites, so a later Setup with a price swaps
    // them back.
    _priceLoadingBar->SetActive(formattedPrice.empty());
    _price->Owner().SetActive(!formattedPrice.empty());
    // The picture depends on the amount as well as the currency.
    _icon->Get<Image>()->SetSprite(CurrencySpriteHelper::GetSpriteForQuantity(_currency, rewardAmount));
}

void CardShopCurrencyItem::OnBuyPressed() {
    OnPurchasePressed.Raise(_productId, _currency, _icon->Position());
}

void CardShopCurrencyItem::Highlight() {
    UIShinePlayback::Play(_flare, /*reset=*/true);
}

} // namespace Corvel
