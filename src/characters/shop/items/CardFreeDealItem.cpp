/*
 * Shows the left free deal as coins or as a character's cards, and turns a tap into an event or a
 * "come back later" toast. The last setup call decides the version: `_characterId` is set for
 * cards and empty for coins, and both the tap and the highlight read it. Until a setup call marks
 * the deal redeemable, a tap only gives the toast.
 */
#include "characters/shop/items/CardFreeDealItem.h"

#include "characters/CharactersManager.h"
#include "characters/CharactersUtils.h"
#include "characters/model/CharacterModel.h"
#include "core/services/ServiceController.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "engine/art/Art.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "skins/model/SkinModel.h"
#include "ui/components/UIFeedback.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/effects/UIShinePlayback.h"
#include "ui/sprites/AsyncSpriteLoader.h"
#include "ui/texts/TimerView.h"
#include "ui/toasts/ToastController.h"

#include <fmt/format.h>

namespace Corvel {

void CardFreeDealItem::OnEnable() {
    _button->Click.Subscribe(this, &CardFreeDealItem::OnPressIntent);
}

// Pairs with OnEnable: without it, switching the item off and on would subscribe twice, and one
// tap would raise the deal's event twice.
void CardFreeDealItem::OnDisable() {
    _button->Click.UnsubscribeAll(this);
}

void CardFreeDealItem::OnDestroy() {
    if (_portrait) {
        Images::ReleaseAsyncLoad(*_portrait);
    }
}

void CardFreeDealItem::SetupCoinDeal(int coinAmount, bool redeemable) {
    _coinsCount = coinAmount;
    // A leftover id from an earlier card deal would make the next tap claim cards instead of these
    // coins.
    _characterId.reset();
    _redeemable = redeemable;
    SetupRoots(/*fallbackDeal=*/true, redeemable);
    _coinsAmountLabel->SetText(std::to_string(coinAmount));
    _coinsIcon->SetSprite(CurrencySpriteHelper::GetSpriteForQuantity(Currency::CO, coinAmount));
}

void CardFreeDealItem::SetupCardsDeal(const CharacterCardsOffer& deal, bool redeemable) {
    _characterId = deal.CharacterId;
    _coinsCount = 0;
    _redeemable = redeemable;
    const auto character = ServiceController::Get<CharactersManager>()->GetCharacterById(deal.CharacterId);
    const bool isRare = character && character->Config().Rarity == CharacterRarityType::Rare;
    // Any rarity other than Rare, and a character that is not found, takes the common colour.
    _rarityBackground->SetColor(isRare ? _rareCardDealBackground : _commonCardDealBackground);
    SetupRoots(/*fallbackDeal=*/false, redeemable);
    _cardAmountLabel->SetText(fmt::format("<size=70%>x</size>{}", deal.CardsCount));
    // The highlight moves the portrait's rect, so it is ended before the skin's card transform is
    // applied to that same rect below.
    _portraitHighlight.Kill();
    // By now the amount and the background are set; without a character, the class badge and the
    // portrait keep what they had.
    if (!character) {
        return;
    }
    if (const CharacterClass* characterClass = CharactersUtils::GetCharacterClass(character->Config().Class)) {
        _classBadgeRoot->SetSprite(Art::Get(characterClass->IconContainer));
        _classBadgeIcon->SetSprite(Art::Get(characterClass->Icon));
    }
    if (const Handle<SkinModel>& skin = character->Skin()) {
        Images::LoadSpriteAsync(*_portrait, skin->Icon(), InitMainTokenSource());
        skin->GetCardViewTransform().ApplyToRectTransform(RectTransform::Of(_portrait->Owner()));
    }
}

void CardFreeDealItem::SetupRoots(bool fallbackDeal, bool redeemable) {
    _fallbackVersionRoot->SetActive(fallbackDeal);
    _cardsVersionRoot->SetActive(!fallbackDeal);
    // Index 0 belongs to the cards version and 1 to the coins. Both are switched together, as the
    // hidden root already hides the other one.
    for (const Handle<Node>& state : _redeemableStates) {
        state->SetActive(redeemable);
    }
    for (const Handle<Node>& state : _lockedStates) {
        state->SetActive(!redeemable);
    }
}

void CardFreeDealItem::SetupTimer(DateTime nextRefresh) {
    // Both timers get the time, so it does not matter which version is showing or whether setup
    // comes before or after.
    for (const Handle<TimerView>& timer : {_cardTimerView, _coinsTimerView}) {
        timer->Initialize(nextRefresh, {}, /*pulse=*/false, /*setTextOnExpiration=*/false);
    }
}

void CardFreeDealItem::OnPressIntent() {
    if (!_redeemable) {
        ServiceController::Get<ToastController>()->ShowLocalizedToast("ComeBackLaterToast", "Come back later!");
        UIFeedback::Play(HapticGroups::None, "Tap_Locked");
        return;
    }
    if (_characterId) {
        OnFreeCardDealPressed.Raise(*_characterId);
    } else {
        OnFreeCoinDealPressed.Raise(_coinsCount);
    }
}

void CardFreeDealItem::Highlight() {
    if (!_characterId) {
        UIShinePlayback::Play(_flare, /*reset=*/true);
        return;
    }
    // Kept in a member so that a new card deal can stop the motion while it is still playing.
    _portraitHighlight = PortraitHighlight::Play(this, RectTransform::Of(_portrait->Owner()));
}

} // namespace Corvel
