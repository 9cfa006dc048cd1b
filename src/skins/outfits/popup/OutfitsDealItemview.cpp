/*
 * Fills the shop's outfit deal from the current offer and opens the outfit popup when it is
 * tapped. SetData is the entry point: it drops the previous images, then either hides the item and
 * shrinks the section, or shows names, price, timer and colours and starts the repeating
 * highlight. A purchase request from the popup leads to the home screen. The image loads and the
 * two tweens are given up in OnDispose.
 */
#include "skins/outfits/popup/OutfitsDealItemview.h"

#include "characters/CharactersUtils.h"
#include "characters/model/CharacterModel.h"
#include "characters/shop/items/ShopItemMotion.h"
#include "core/services/ServiceController.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/math/Random.h"
#include "engine/platform/Locale.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/tween/Ease.h"
#include "meta/home/HomeController.h"
#include "meta/home/HomeOpeningOrigin.h"
#include "skins/model/SkinModel.h"
#include "skins/outfits/SkinOutfitData.h"
#include "skins/outfits/popup/OutfitsPopupHandler.h"
#include "skins/outfits/popup/OutfitsPopupView.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/sprites/AsyncSpriteLoader.h"
#include "ui/texts/TimerView.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

constexpr float HighlightEverySeconds = 8.f;

} // namespace

void OutfitsDealItemview::OnWake() {
    _button->Click.Subscribe(this, &OutfitsDealItemview::OnClick);
}

void OutfitsDealItemview::SetData(std::optional<CharacterOutfitsController::OutfitOfferData> offer) {
    const CancellationToken token = InitMainTokenSource();
    // Released before the check below, so an offer that has gone lets go of its pictures too.
    Images::ReleaseAsyncLoad(*_outfitImage);
    Images::ReleaseAsyncLoad(*_backgroundPattern);
    _offer = std::move(offer);
    // An offer that lacks its outfit or its skin is treated like none: the section drops from 1050
    // to 590 units.
    if (!_offer || !_offer->Outfit || !_offer->Skin) {
        _item->SetActive(false);
        SetContainerHeight(ContainerHeightWithoutOffer);
        return;
    }
    _item->SetActive(true);
    SetContainerHeight(ContainerHeightWithOffer);
    const SkinOutfitData& outfit = *_offer->Outfit;
    Images::LoadSpriteAsync(*_outfitImage, outfit.Icon, token);
    _outfitNameText->SetText(outfit.Name());
    const auto character = CharactersUtils::GetCharacterBySkinId(_offer->Skin->Id());
    _skinNameText->SetText(character ? character->ViewConfig().Name() : _offer->Skin->Title());

    const bool isFree = _offer->IsFree();
    // A free offer hides the old price and the currency icon, so neither needs refreshing in that
    // branch.
    _originalPrice->SetActive(!isFree);
    _priceIcon->Owner().SetActive(!isFree);
    if (isFree) {
        _priceText->SetText(Localization::Translate("GetFree"));
        _discountText->SetText(Localization::ToUpper(Localization::Translate("Free")));
    } else {
        _originalPriceText->SetText(std::to_string(_offer->OriginalPrice.Quantity));
        _priceText->SetText(std::to_string(_offer->Price.Quantity));
        // The discount is stored as a positive number and negated here: 30 is formatted as -30.
        _discountText->SetText(Locale::FormatPercent(-_offer->DiscountPercentage));
        _priceIcon->SetSprite(CurrencySpriteHelper::GetSpriteForCurrency(_offer->Price));
    }
    _timerView->Initialize(_offer->EndDate, {}, /*pulse=*/false, /*setTextOnExpiration=*/true);
    _backgroundGradient->SetFirstColor(outfit.BackgroundColorTop);
    _backgroundGradient->SetSecondColor(outfit.BackgroundColorBottom);
    // The pattern's current alpha goes along with the load, 0.35 as the layout tints it; the
    // outfit's picture above does without that argument.
    Images::LoadSpriteAsync(*_backgroundPattern, outfit.BackgroundPattern, token, 0.f,
                            _backgroundPattern->GetColor().a);
    ToggleBadgeVisibility(!_offer->PopupSeen);
    Highlight();
}

void OutfitsDealItemview::SetContainerHeight(float height) const {
    const Vector2 size = _container->SizeDelta();
    _container->SetSizeDelta({size.x, height});
    // In a column, the section's height is its layout's.
    if (const auto element = _container->Owner().Get<LayoutElement>()) {
        element->SetFixed(VerticalAxis, height);
    }
}

// The timer makes way for the badge's state: its x is the origin plus 18 with a badge and plus 48
// without, so it moves 30 units. Its y is kept.
void OutfitsDealItemview::ToggleBadgeVisibility(bool visible) {
    _badge->SetActive(visible);
    const Vector2 position = _timerRect->AnchoredPosition();
    _timerRect->SetAnchoredPosition({_timerOrigin + (visible ? BasicTimerPosition : NoBadgeTimerPosition), position.y});
}

void OutfitsDealItemview::OnClick() {
    if (!_offer) {
        return;
    }
    OutfitsPopupViewData data(
        _offer->Skin, _offer->Outfit,
        WhileAlive(this, [this](const CharacterOutfitsController::SkinOutfitsPair& pair) { OnBuyRequested(pair); }),
        "shop_deals", _offer, /*automaticallyOpened=*/false);
    ServiceController::Get<OutfitsPopupHandler>()->ShowOutfitsPopup(std::move(data)).Forget();
    // Hides the badge right away without touching the stored offer; the next SetData decides again
    // from PopupSeen.
    ToggleBadgeVisibility(false);
}

void OutfitsDealItemview::OnBuyRequested(const CharacterOutfitsController::SkinOutfitsPair&) {
    ServiceController::Get<HomeController>()->OpenAsync(HomeOpeningOrigin::Navbar).Forget();
}

// Plays the portrait's motion and looks again after 8 seconds. The replay starts only when both
// tweens are idle, so a motion begun meanwhile by another SetData is not doubled. The completion
// callback empties both handles.
void OutfitsDealItemview::Highlight() {
    const PortraitHighlight highlight = PortraitHighlight::Play(this, RectTransform::Of(_outfitImage->Owner()), [this] {
        _breathAnim = {};
        _hoverAnim = {};
    });
    _breathAnim = highlight.Breath;
    _hoverAnim = highlight.Hover;
    DelayCall(HighlightEverySeconds, [this] {
        if (!_breathAnim.IsActive() && !_hoverAnim.IsActive()) {
            Highlight();
        }
    });
}

// The tweens move the picture, so they are stopped before it is released. Either image may be gone
// already by now, hence the checks.
void OutfitsDealItemview::OnDispose() {
    _hoverAnim.Kill();
    _breathAnim.Kill();
    if (_outfitImage) {
        Images::ReleaseAsyncLoad(*_outfitImage);
    }
    if (_backgroundPattern) {
        Images::ReleaseAsyncLoad(*_backgroundPattern);
    }
}

} // namespace Corvel
