/*
 * Fills the card of a reward and runs its check mark and shine. Three pictures share one place:
 * the plain icon, an image loaded on demand and the chest view. ShowIcon resets all three, so it
 * has to run before a loaded image or a chest is turned on. The no-ads caption appears some frames
 * later from a task, and each SetReward begins by hiding it and clearing that task's token source,
 * since a card can be filled again.
 */
#include "economy/display/RewardView.h"

#include "chests/ChestUIView.h"
#include "core/services/ServiceController.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "meta/offers/SpecialOfferCheckmarkView.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "ui/components/UIFeedback.h"
#include "ui/effects/UIShinePlayback.h"
#include "ui/kit/parts/Plate.h"
#include "ui/sprites/AsyncImage.h"

namespace Corvel {

namespace {

constexpr int NoAdsPlacementFrames = 3;
constexpr float NoAdsFadeSeconds = 0.2f;
constexpr float CheckMarkSeconds = 0.3f;
constexpr float CheckMarkSoundDelay = 0.1f;
/// The picture moves up by this to make room for the quantity.
constexpr float QuantityRoom = 56.f;

} // namespace

void RewardView::SetReward(CurrencyAmount amount, bool blueOutline) {
    // Stored first, because ApplyColors and ShowRandomSkin read the member.
    _amount = amount;
    HideNoAdsInfo();
    DisableCheckMark();
    ApplyColors();
    if (amount.IsSkin()) {
        ShowRandomSkin();
        ShowQuantity({});
    } else if (amount.IsChest()) {
        // Clears both icons but also hides the chest view, so the activation has to come after it.
        ShowIcon(nullptr);
        _chestIcon->Owner().SetActive(true);
        _chestIcon->Init(amount);
        _chestIcon->Play();
        ShowQuantity({});
    } else if (amount.Currency == Currency::NO_ADS) {
        ShowIcon(CurrencySpriteHelper::GetSpriteForCurrency(amount, blueOutline));
        ShowQuantity(CurrencySpriteHelper::GetTranslation(amount.Currency));
        // Not awaited: the card is complete at once, and the caption follows when the layout has
        // settled.
        PlaceNoAdsInfo(InitMainTokenSource()).Forget();
    } else {
        ShowIcon(_style.SmallIcon ? CurrencySpriteHelper::GetSpriteForCurrency(amount, true)
                                  : CurrencySpriteHelper::GetSpriteForQuantity(amount.Currency, amount.Quantity));
        ShowQuantity(std::to_string(amount.Quantity));
    }
}

// The picture comes from an asset and not from a currency, so the stored amount, the colours and
// the check mark stay as they were.
void RewardView::SetReward(const AssetReference& spriteReference, int quantity) {
    HideNoAdsInfo();
    ShowIcon(nullptr);
    _loadedIcon->SetSprite(spriteReference);
    ShowQuantity(quantity == NoQuantity ? "" : std::to_string(quantity));
}

void RewardView::ShowIcon(const Ref<Sprite>& sprite) const {
    _chestIcon->Owner().SetActive(false);
    // Also calls off a picture that is still loading.
    _loadedIcon->SetSprite({});
    _icon->SetSprite(sprite);
}

void RewardView::ShowQuantity(std::string_view text) const {
    _quantity->SetText(text);
    // The icon's parent also holds the loaded image and the chest view, so all three make room
    // together. An empty text gives them the full height again.
    _icon->GetRectTransform().ParentRect()->Stretch({.bottom = text.empty() ? 0.f : QuantityRoom});
}

void RewardView::ShowRandomSkin() const {
    ShowIcon(nullptr);
    const auto skins = ServiceController::Get<SkinController>();
    // Unlocked skins are left out, so there may be none to show; the shirt then takes the place.
    if (const auto skin = skins->GetRandomSkinByToken(_amount.Currency, /*excludeUnlockedSkins=*/true)) {
        _loadedIcon->SetSprite(skin->Icon());
    } else {
        _loadedIcon->SetSprite("shirt");
    }
}

void RewardView::ApplyColors() const {
    // The pale card keeps the tone it was built with, and only its text takes the currency's
    // colour.
    if (!_style.Reskinned) {
        _quantity->SetColor(CurrencySpriteHelper::GetTextColor(_amount.Currency));
        return;
    }
    const TextGradient gradient = CurrencySpriteHelper::GetTextColorGradientForCurrency(_amount.Currency);
    _quantityGradient->SetFirstColor(gradient.Top);
    _quantityGradient->SetSecondColor(gradient.Bottom);
    _background->SetTone(CurrencySpriteHelper::GetBackgroundForCurrency(_amount));
}

void RewardView::HideNoAdsInfo() {
    ClearMainTokenSource();
    // A fade begun by EnableCheckMark may still be running, and would go on dimming the caption of
    // the next reward.
    Tween::KillAll(*_noAdsInfo);
    _noAdsInfo->Owner().SetActive(false);
}

Task<> RewardView::PlaceNoAdsInfo(CancellationToken token) {
    // The card's row has to be laid out first.
    co_await DelayFrame(NoAdsPlacementFrames, token);
    // A card at x 499 gets the caption on its left edge, and one at 500 on its right, with the
    // text aligned to match.
    const bool isOnTheLeft = RectTransform::Of(Owner()).AnchoredPosition().x < NoAdsRightThresholdX;
    RectTransform& info = _noAdsInfo->GetRectTransform();
    info.Pin(isOnTheLeft ? Anchor::BottomLeft : Anchor::BottomRight, {0.f, -info.Size().y});
    _noAdsInfo->SetAlignment(isOnTheLeft ? TextAlign::Left : TextAlign::Right);
    // The fade in EnableCheckMark may have left the caption transparent.
    _noAdsInfo->SetAlpha(1.f);
    _noAdsInfo->Owner().SetActive(true);
}

void RewardView::SetSpecialOfferCheckmark(const Handle<SpecialOfferCheckmarkView>& checkmark) {
    _specialOfferCheckmarkView = checkmark;
    DisableCheckMark();
}

void RewardView::EnableCheckMark(bool animate) {
    // Completing a running scale leaves the mark at full size, which also suits a call without
    // animation.
    Tween::KillAll(*_checkMark, /*complete=*/true);
    _checkMark->SetActive(true);
    if (_amount.Currency == Currency::NO_ADS) {
        // The caption gives way to the mark even when the mark itself is not animated.
        Tween::Fade(*_noAdsInfo, 0.f, NoAdsFadeSeconds);
    }
    if (!animate) {
        return;
    }
    if (_specialOfferCheckmarkView) {
        // It lands where the plain one would have grown.
        _checkMark->SetActive(false);
        _specialOfferCheckmarkView->Show();
    } else {
        // Unscaled time lets the mark grow even while the game's time stands still.
        Tween::Scale(*_checkMark, 1.f, CheckMarkSeconds).From(0.f).Ease(Ease::OutBack).Unscaled();
    }
    DelayCall(CheckMarkSoundDelay, [] { UIFeedback::Play(HapticGroups::None, "Checkmark"); });
}

// Either mark may be showing, so both are put away.
void RewardView::DisableCheckMark() const {
    _checkMark->SetActive(false);
    if (_specialOfferCheckmarkView) {
        _specialOfferCheckmarkView->Hide();
    }
}

void RewardView::Shine() const {
    UIShinePlayback::Play(_background->Owner(), /*reset=*/true);
    UIShinePlayback::Play(_icon->Owner(), /*reset=*/true);
}

} // namespace Corvel
