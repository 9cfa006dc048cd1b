/*
 * Shows one prize by switching on the chest, coin or gem part of a cell and filling it in.
 * SetPrize also stores a copy of the model, which the screen reads back when it grants the prize.
 * SetClaimed and SetHidden change only the look, so the stored prize survives both.
 */
#include "meta/events/collecttowin/view/CollectToWinPrizeView.h"

#include "chests/ChestUIView.h"
#include "core/logging/VandorLogger.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "engine/art/Art.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/FormatText.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"

namespace Corvel {

namespace {

constexpr float FadeSeconds = 0.1f;

} // namespace

void CollectToWinPrizeView::SetPrize(const CollectToWinPrizeModel& prizeModel) {
    InitMainTokenSource(LifetimeToken());
    _prizeModel = prizeModel;
    // All parts go off first, so a cell given another prize does not keep the old one, and a prize
    // rejected below leaves them all off.
    skinParent->SetActive(false);
    coinParent->SetActive(false);
    gemParent->SetActive(false);
    _chestParent->SetActive(false);
    if (prizeModel.IsChest) {
        _chestParent->SetActive(true);
        _chestView->Init(prizeModel.ChestType);
        return;
    }
    if (!prizeModel.Currency) {
        VandorLogger::LogWarning("[CollectToWinPrizeView] Ignored prize with invalid currency.", LogCategory::Events);
        return;
    }
    const CurrencyAmount amount = *prizeModel.Currency;
    // Both coin currencies share the coin part, but the sprite is still looked up by the currency
    // itself.
    const bool isCoins = amount.Currency == Currency::CO || amount.Currency == Currency::CO_Multiplier;
    if (!isCoins && amount.Currency != Currency::GE) {
        VandorLogger::LogError("Currency type not supported", LogCategory::Events);
        return;
    }
    const Handle<Node>& part = isCoins ? coinParent : gemParent;
    part->SetActive(true);
    const int quantity = static_cast<int>(amount.Quantity);
    (isCoins ? coinText : gemText)->SetText(FormatText("{0}", quantity));
    (isCoins ? coinImage : gemImage)->SetSprite(CurrencySpriteHelper::GetSpriteForQuantity(amount.Currency, quantity));
}

void CollectToWinPrizeView::SetClaimed(bool isClaimed, bool instantly) {
    const float alpha = isClaimed ? 0.f : 1.f;
    for (const Handle<Label>& label : {coinText, gemText}) {
        // A fade still running would overwrite the alpha set here. Both labels are treated alike,
        // so the kind of prize does not matter.
        Tween::KillAll(*label);
        if (instantly) {
            label->SetAlpha(alpha);
        } else {
            Tween::Fade(*label, alpha, FadeSeconds).Link(label->Owner());
        }
    }
    // Only the labels follow the instant flag; the sparkles switch at once either way.
    _sparkles->SetActive(!isClaimed);
    _chestView->SetClaimed(isClaimed);
}

// Only the alpha changes, so the node stays active and keeps its place among its siblings.
void CollectToWinPrizeView::SetHidden(bool isHidden) const {
    canvasGroup->SetAlpha(isHidden ? 0.f : 1.f);
}

Vector3 CollectToWinPrizeView::CoinGemPosition() const {
    return spawnPosition->Position();
}

// A handle is no proof of a chest prize, as Build gives each cell a chest view.
Handle<RectTransform> CollectToWinPrizeView::ChestTransform() const {
    return _chestView ? _chestView->Owner().Get<RectTransform>() : nullptr;
}

} // namespace Corvel
