/*
 * Fills one outfit card and handles its taps. `SetData` first settles whether this outfit is the
 * current offer, then picks the price display and the colours from that. A tap wears an unlocked
 * outfit at once, while a locked one opens the popup, whose purchase callback updates the card and
 * then wears the outfit. The controller's offer is copied into `_offer`, so the card shows its
 * state as of the last `SetData`.
 */
#include "skins/outfits/cards/OutfitsCardView.h"

#include "appservices/audio/AudioManager.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/canvas/layout/LinearLayout.h"
#include "engine/platform/Locale.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "skins/model/SkinModel.h"
#include "skins/outfits/CharacterOutfitPersistentData.h"
#include "skins/outfits/CharacterOutfitsConfig.h"
#include "skins/outfits/SkinOutfitData.h"
#include "skins/outfits/popup/OutfitsPopupHandler.h"
#include "skins/outfits/popup/OutfitsPopupView.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/sprites/AsyncSpriteLoader.h"
#include "ui/toasts/ToastController.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

constexpr float FreePricePadding = 28.f;
constexpr float PricePadding = 40.f;
constexpr int ToastOrder = 100;

} // namespace

void OutfitsCardView::OnWake() {
    _button->Click.Subscribe(this, &OutfitsCardView::OnClick);
}

void OutfitsCardView::SetData(Handle<SkinModel> skinModel, Handle<SkinOutfitData> outfitData, Action onSelect,
                              Action onUnlock) {
    const CancellationToken token = InitMainTokenSource();
    // The card can be filled again for another outfit, so the icon load of the earlier one is let
    // go first.
    Images::ReleaseAsyncLoad(*_iconImage);
    _skinModel = std::move(skinModel);
    _outfitData = std::move(outfitData);
    _onSelect = std::move(onSelect);
    _onUnlock = std::move(onUnlock);
    const SkinOutfitData& outfit = *_outfitData;

    const bool isLocked = !outfit.IsUnlocked;
    _tallBg->SetActive(isLocked);
    _prizePanel->SetActive(isLocked);
    _nameText->Owner().SetActive(!isLocked);
    _nameText->SetText(Localization::Capitalize(outfit.Name(), /*eachWord=*/true));

    // Must run before the price: both branches below depend on `_isOffer` and `_offer`, and
    // `ShowFreePrice` overwrites the percentage set here.
    ShowOffer(outfit);
    const bool isFree = _isOffer && _offer->IsFree();
    if (isFree) {
        ShowFreePrice();
    } else {
        ShowPrice(outfit);
    }
    // The default look has the colours of the character's own backdrop; a free offer keeps the template's.
    if (!isFree || outfit.OutfitType == SkinOutfitType::Default) {
        _backgroundGradient->SetFirstColor(outfit.BackgroundColorTop);
        _backgroundGradient->SetSecondColor(outfit.BackgroundColorBottom);
        _lowerGradient->SetColor(outfit.BackgroundColorBottom);
    }

    Images::LoadSpriteAsync(*_iconImage, outfit.Icon, token);
    _skinModel->GetCardViewTransform().ApplyToRectTransform(RectTransform::Of(_iconImage->Owner()));
}

void OutfitsCardView::ShowOffer(const SkinOutfitData& outfit) {
    const auto outfits = ServiceController::TryGet<CharacterOutfitsController>();
    // Passing false keeps a mere refill of the cards from drawing a new weekly outfit.
    _offer = outfits ? outfits->GetOutfitToOffer(/*generateNew=*/false) : std::nullopt;
    _isOffer = _offer && _offer->Outfit && _offer->Outfit->Id == outfit.Id;
    _promoContainer->SetActive(_isOffer);
    _badge->SetActive(_isOffer && !_offer->PopupSeen);
    if (_offer) {
        // A cut of 15 is passed as -15. Other cards get the text too, but their container is
        // hidden.
        _promoText->SetText(Locale::FormatPercent(-_offer->DiscountPercentage));
    }
}

void OutfitsCardView::ShowFreePrice() {
    _prizeText->SetText(Localization::Translate("Get"));
    _currencyIcon->Owner().SetActive(false);
    _promoText->SetText(Localization::ToUpper(Localization::Translate("Free")));
    _priceLabelGroup->SetPadding({FreePricePadding, 0.f, 0.f, 0.f});
}

// Restores the icon and the padding that `ShowFreePrice` may have changed on an earlier fill.
void OutfitsCardView::ShowPrice(const SkinOutfitData& outfit) {
    _currencyIcon->Owner().SetActive(true);
    _priceLabelGroup->SetPadding({PricePadding, 0.f, 0.f, 0.f});
    if (outfit.OutfitType != SkinOutfitType::Default) {
        const CurrencyAmount base = CharacterOutfitsController::GetPrice(outfit);
        // A free offer does not get here, so the offer's price is in the same currency as the full
        // one and `base` gives the right icon for both.
        _prizeText->SetText(std::to_string(_isOffer ? _offer->Price.Quantity : base.Quantity));
        _currencyIcon->SetSprite(CurrencySpriteHelper::GetSpriteForCurrency(base));
    }
}

void OutfitsCardView::OnDispose() {
    if (_iconImage) {
        Images::ReleaseAsyncLoad(*_iconImage);
    }
}

void OutfitsCardView::SetSelected(bool isSelected) {
    _selectionGlow->SetActive(isSelected);
    _checkmark->SetActive(isSelected);
}

void OutfitsCardView::OnClick() {
    if (_outfitData->IsUnlocked) {
        Select();
    } else {
        Unlock(/*silent=*/false);
    }
}

void OutfitsCardView::Select() {
    if (CharacterOutfitPersistentData::GetCurrentOutfit(_skinModel->Id()) == _outfitData->Id) {
        AudioManager::TryPlay("Tap_Locked");
        ServiceController::Get<ToastController>()->ShowLocalizedToast("CharacterPowers/cp_ui_toast_equipped",
                                                                      "Already equipped!", 0.f, ToastOrder);
        return;
    }
    Wear();
}

void OutfitsCardView::Wear() {
    // Stored before the event and the callback, so that whoever reacts to them already reads the
    // new choice.
    CharacterOutfitPersistentData::SetCurrentOutfit(_skinModel->Id(), _outfitData->Id);
    EventBus::FireCharacterOutfitSelected(_skinModel, _outfitData);
    if (_onSelect) {
        _onSelect();
    }
    SetSelected(true);
}

// The silent way marks the outfit as owned in the saved data and in the loaded one, without popup,
// callbacks or a change to the card.
void OutfitsCardView::Unlock(bool silent) {
    if (silent) {
        CharacterOutfitPersistentData::UnlockOutfit(_outfitData->Id);
        _outfitData->IsUnlocked = true;
        return;
    }
    // The popup can outlast the card, so its callback is bound to the card's life. Only the
    // offered outfit passes the offer on.
    OutfitsPopupViewData data(
        _skinModel, _outfitData,
        WhileAlive(this, [this](const CharacterOutfitsController::SkinOutfitsPair& pair) { OnBuyRequested(pair); }),
        "selection_screen", _isOffer ? _offer : std::nullopt, /*automaticallyOpened=*/false);
    ServiceController::Get<OutfitsPopupHandler>()->ShowOutfitsPopup(std::move(data)).Forget();
    _badge->SetActive(false);
}

// Turns the card to its unlocked look and wears the outfit; it neither charges nor marks it as
// owned. `_onUnlock` runs before `Wear`, and so before `_onSelect`.
void OutfitsCardView::OnBuyRequested(const CharacterOutfitsController::SkinOutfitsPair&) {
    _tallBg->SetActive(false);
    _prizePanel->SetActive(false);
    _nameText->Owner().SetActive(true);
    if (_onUnlock) {
        _onUnlock();
    }
    Wear();
}

} // namespace Corvel
