/*
 * Fills one reward's icon and amount from a currency amount, and keeps that amount for later
 * reading.
 */
#include "meta/missions/daily/MissionsV2RewardView.h"

#include "economy/display/CurrencySpriteHelper.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

namespace Corvel {

void MissionsV2RewardView::SetData(CurrencyAmount amount) {
    _amount = amount;
    _icon->SetSprite(CurrencySpriteHelper::GetSpriteForQuantity(amount.Currency, amount.Quantity));
    _icon->SetEnabled(true);
    // A chest shows its icon alone; its text is set but stays disabled.
    _quantity->SetEnabled(!amount.IsChest());
    _quantity->SetText(std::to_string(amount.Quantity));
}

} // namespace Corvel
