/*
 * Runs the shop's daily card offers, both the single card and the section that lays offers onto a
 * fixed list of cards. The section's Setup or RefreshOffers hands each card its offer, and the
 * card's own Setup repaints it, whether called directly or from the middle of a flip. A click
 * travels the other way: the card checks its state and the balance, raises OnOfferClicked, and the
 * section passes that on. Nothing is spent here; a card turns to its bought look when
 * HandleBoughtOffer runs Setup on it again. The tween members are shared state, so Setup stops the
 * old ones before it paints.
 */
#include "characters/shop/items/CardOfferShopItem.h"

#include "characters/CharactersManager.h"
#include "characters/CharactersUtils.h"
#include "characters/model/CharacterModel.h"
#include "characters/shop/CharacterPowersRVManager.h"
#include "characters/shop/items/ShopItemMotion.h"
#include "core/services/ServiceController.h"
#include "core/time/ITimeController.h"
#include "economy/CurrenciesController.h"
#include "engine/art/Art.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/canvas/layout/LinearLayout.h"
#include "engine/data/DateTime.h"
#include "engine/math/Random.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "meta/offers/NotEnoughPopUpController.h"
#include "sdk/ads/Placement.h"
#include "skins/model/SkinModel.h"
#include "ui/components/UIFeedback.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/sprites/AsyncSpriteLoader.h"
#include "ui/texts/TimerView.h"
#include "ui/toasts/ToastController.h"

#include <fmt/format.h>

#include <cmath>

namespace Corvel {

namespace {

constexpr float PortraitFadeSeconds = 0.15f;
constexpr float BoughtMaskTop = -6.f;
constexpr float BuyableMaskTop = 24.f;
constexpr float FlipSeconds = 0.4f;
constexpr float FlipAwaySeconds = 0.2f;
constexpr float FirstCardDelay = 0.25f;
constexpr float CardDelayStep = 0.12f;

} // namespace

// Each half of the flip runs the same fall and rise: 0 gives 1, 0.25 gives 0, 0.4 gives 0.6, and
// 0.5 starts over at 1. The early return matters past the end, where the formula would widen the
// card, 1.1 giving 1.4.
float CardOfferShopItem::FlipScaleX(float time) {
    if (time >= 1.f) {
        return 1.f;
    }
    return std::abs(1.f - 4.f * (time < 0.5f ? time : time - 0.5f));
}

void CardOfferShopItem::OnEnable() {
    _button->Click.Subscribe(this, &CardOfferShopItem::OnClicked);
}

void CardOfferShopItem::OnDisable() {
    _button->Click.UnsubscribeAll(this);
}

void CardOfferShopItem::OnDestroy() {
    // The portrait handle can already be empty during teardown, so the pending load is released
    // only while the image is still there.
    if (_portrait) {
        Images::ReleaseAsyncLoad(*_portrait);
    }
    _portraitBreath.Kill();
    _portraitHover.Kill();
    _upgradeArrowIdle.Kill();
}

// Pass duringFlip as true only from the flip's own step. ClearFlipAnimation would otherwise kill
// the tween that is making the call and turn the card to its front at once.
void CardOfferShopItem::Setup(const CharacterCardsOffer& offer, bool bought, bool duringFlip) {
    // Released first, so that a portrait still loading for the previous offer is given up even
    // when the method returns early below.
    Images::ReleaseAsyncLoad(*_portrait);
    _cardOffer = offer;
    _redeemable = !bought;
    // Besides being stopped, the handles are emptied. CanHighlight reads _portraitBreath, so a
    // repainted card can be highlighted again.
    for (Tween* tween : {&_portraitBreath, &_portraitHover, &_upgradeArrowIdle}) {
        tween->Kill();
        *tween = {};
    }
    if (!duringFlip) {
        ClearFlipAnimation();
    }

    _offerPriceLabel->Owner().SetActive(_redeemable);
    _cardsAmountLabel->Owner().SetActive(_redeemable);
    _enabledGroup->SetActive(_redeemable);
    _boughtCheck->SetActive(bought);
    for (const Handle<Node>& group : _disabledGroups) {
        group->SetActive(bought);
    }
    // Only the y of the offset depends on the state; x is read back and kept as the layout set it.
    const Vector2 maskTop = _portraitMask->OffsetMax();
    _portraitMask->SetOffsetMax({maskTop.x, bought ? BoughtMaskTop : BuyableMaskTop});
    _cardsAmountLabel->SetText(fmt::format("<size=70%>x</size>{}", offer.CardsCount));
    _offerPriceLabel->SetText(fmt::format("{}<sprite name=GE>", offer.GemsCost));

    const auto character = ServiceController::Get<CharactersManager>()->GetCharacterById(offer.CharacterId);
    // Price, count and bought state are already in place here. Without a character there is
    // nothing to compare card counts with, so the arrow is put away and the art is not touched.
    if (!character) {
        ResetArrowState();
        return;
    }
    // The rarity's numeric value picks the colour, so the order of _rarityBackgrounds has to
    // follow the enum. A value beyond the list keeps the present colour.
    const auto rarity = static_cast<std::size_t>(character->Config().Rarity);
    if (rarity < _rarityBackgrounds.size()) {
        _rarityBackground->SetColor(_rarityBackgrounds[rarity]);
    }
    if (const CharacterClass* characterClass = CharactersUtils::GetCharacterClass(character->Config().Class)) {
        _classBadgeRoot->SetSprite(Art::Get(characterClass->IconContainer));
        _classBadgeIcon->SetSprite(Art::Get(characterClass->Icon));
    }
    if (const Handle<SkinModel>& skin = character->Skin()) {
        Images::LoadSpriteAsync(*_portrait, skin->Icon(), LifetimeToken(), PortraitFadeSeconds);
        skin->GetCardViewTransform().ApplyToRectTransform(RectTransform::Of(_portrait->Owner()));
    }

    const int cards = ServiceController::Get<CharactersManager>()->GetCharacterCardCount(offer.CharacterId);
    // The arrow stands for the state after the purchase: with 12 cards owned, 10 in the pack and
    // 20 required, 22 is enough and it shows. A bought offer or a character at the maximum level
    // never gets it.
    const bool levelsUp = _redeemable && !character->IsMaxLevel() &&
                          offer.CardsCount + cards >= CharactersUtils::GetUpgradeCardsRequired(offer.CharacterId);
    if (!levelsUp) {
        ResetArrowState();
        return;
    }
    _upgradableArrow->SetActive(true);
    // In a flip the arrow becomes visible but stays still; the flip's completion starts the idle
    // loop.
    if (!duringFlip) {
        LaunchUpgradeArrowIdle();
    }
}

void CardOfferShopItem::ShowFace(bool front) const {
    _frontGroup->SetActive(front);
    _backGroup->SetActive(!front);
}

// Undoes what both flips change: face, size, scale and alpha. It leaves the active flag alone,
// which FlipToZero clears at its end; the section's Setup sets that flag before it calls the card.
void CardOfferShopItem::ClearFlipAnimation() {
    _flipAnimation.Kill();
    ShowFace(/*front=*/true);
    _transform->SetSizeDelta({BaseWidth, BaseHeight});
    Owner().SetLocalScale(Vector3(1.f));
    _canvasGroup->SetAlpha(1.f);
}

// Does not stop the idle loop itself. Setup kills that tween beforehand, since a running one would
// go on writing the scale and position reset here.
void CardOfferShopItem::ResetArrowState() {
    _upgradableArrow->SetActive(false);
    _upgradableArrow->SetLocalScale(Vector3(1.f));
    RectTransform::Of(*_upgradableArrow).SetAnchoredPosition({0.f, 0.f});
}

void CardOfferShopItem::LaunchUpgradeArrowIdle() {
    _upgradeArrowIdle.Kill();
    Node& arrow = *_upgradableArrow;
    RectTransform& rect = RectTransform::Of(arrow);
    // The pause is split at random around the movement so that cards do not bounce in step. With
    // split 0.3 and pause 2.5, the arrow waits 0.75 seconds before moving and 1.75 after, and the
    // next loop adds 0.75 again. Both values are drawn once and hold for all loops.
    const float split = Random::Cosmetic().Range(0.f, 1.f);
    const float pause = Random::Cosmetic().Range(2.3f, 2.7f);
    // Each Join runs beside the Append before it, so the stretch and the rise share their time.
    // The moves add up to 2.6 seconds, and the last pair returns to scale 1 and height 0, where
    // the next loop begins.
    _upgradeArrowIdle = Tween::Sequence()
                            .AppendInterval(split * pause)
                            .Append(Tween::Scale(arrow, {1.1f, 0.85f, 1.f}, 0.3f).Ease(Ease::InCubic))
                            .Append(Tween::Scale(arrow, {0.85f, 1.2f, 1.f}, 0.6f).Ease(Ease::OutCubic))
                            .Join(Tween::AnchoredMoveY(rect, 20.f, 0.6f))
                            .Append(Tween::Scale(arrow, 1.f, 0.45f).Ease(Ease::InCubic))
                            .Join(Tween::AnchoredMoveY(rect, 0.f, 0.45f))
                            .Append(Tween::Scale(arrow, {0.85f, 1.2f, 1.f}, 0.6f).Ease(Ease::OutCubic))
                            .Join(Tween::AnchoredMoveY(rect, 20.f, 0.6f))
                            .Append(Tween::Scale(arrow, {1.1f, 0.85f, 1.f}, 0.45f).Ease(Ease::InCubic))
                            .Join(Tween::AnchoredMoveY(rect, -5.f, 0.45f))
                            .Append(Tween::Scale(arrow, 1.f, 0.2f).Ease(Ease::OutCubic))
                            .Join(Tween::AnchoredMoveY(rect, 0.f, 0.2f))
                            .AppendInterval((1.f - split) * pause)
                            .Ease(Ease::OutCubic)
                            .Loops(Tween::Forever);
}

// Plays sound, haptic, swap and return to the front as progress passes their thresholds. A step
// runs on the first update at or beyond its mark, since updates seldom land on it exactly.
void CardOfferShopItem::FlipToNewOffer(CharacterCardsOffer newOffer, float delay) {
    _flipAnimation.Kill();
    struct Steps {
        bool sounded = false;
        bool buzzed = false;
        bool swapped = false;
        bool shown = false;
    };
    // The flags outlive a single update and keep each step from running twice. The shared pointer
    // also lets the callback, which is not mutable, change them.
    auto steps = std::make_shared<Steps>();
    _flipAnimation = Tween::Progress(this, FlipSeconds,
                                     [this, steps, newOffer](float time) {
                                         if (!steps->sounded && time >= 0.05f) {
                                             steps->sounded = true;
                                             UIFeedback::Play(HapticGroups::None, "MissionReplace");
                                         }
                                         if (!steps->buzzed && time >= 0.2f) {
                                             steps->buzzed = true;
                                             UIFeedback::Play(HapticGroups::UiSmallImpact);
                                         }
                                         // At 0.25 the width is 0, so the back appears and the
                                         // offer changes while the card is edge-on. The next edge,
                                         // at 0.75, hides the return to the front in the same way.
                                         if (!steps->swapped && time >= 0.25f) {
                                             steps->swapped = true;
                                             ShowFace(/*front=*/false);
                                             // A card that receives an offer through a flip is
                                             // painted as buyable, without asking whether it was
                                             // redeemed.
                                             Setup(newOffer, /*bought=*/false, /*duringFlip=*/true);
                                         } else if (steps->swapped && !steps->shown && time >= 0.75f) {
                                             steps->shown = true;
                                             ShowFace(/*front=*/true);
                                         }
                                         const float width = FlipScaleX(time);
                                         // The height swells slightly as the card narrows: 1.1 at
                                         // width 0, 1.05 at width 0.5 and 1 at full width.
                                         Owner().SetLocalScale({width, 1.1f - width / 10.f, 1.f});
                                     })
                         .Ease(Ease::InOutCubic)
                         .Delay(delay)
                         .OnComplete(this, [this] {
                             // The Setup call inside the flip has already decided whether the
                             // arrow shows, so its active flag is enough to tell if the idle loop
                             // is wanted.
                             if (_upgradableArrow->ActiveSelf()) {
                                 LaunchUpgradeArrowIdle();
                             }
                         });
}

// Turns the card over once while shrinking it to nothing, then deactivates it. Time runs down from
// 1 to 0 and side from 1 to -1. At progress 0.25, time is 0.75 and side 0.5, which gives scale
// 0.375 by 0.75 and a layout width of 236.25.
void CardOfferShopItem::FlipToZero(float delay) {
    _flipAnimation.Kill();
    auto turned = std::make_shared<bool>(false);
    _flipAnimation = Tween::Progress(this, FlipAwaySeconds,
                                     [this, turned](float progress) {
                                         const float time = 1.f - progress;
                                         const float side = (time - 0.5f) * 2.f;
                                         // Side reaches 0 halfway, when the card has no width, so
                                         // the change to the back is not seen. Below 0 the
                                         // horizontal scale is negative and mirrors the back.
                                         if (!*turned && side <= 0.f) {
                                             *turned = true;
                                             ShowFace(/*front=*/false);
                                         }
                                         _transform->SetSizeDelta({time * BaseWidth, BaseHeight});
                                         Owner().SetLocalScale({side * time, time, 1.f});
                                         if (time <= 0.5f) {
                                             // The fade joins without a jump: the formula gives 1
                                             // at time 0.5, 0.125 at 0.25 and 0 at the end.
                                             _canvasGroup->SetAlpha(8.f * time * time * time);
                                         }
                                         if (_layoutGroup) {
                                             // The layout width has just changed, so the row is
                                             // rebuilt in the same step and the other cards close
                                             // the gap as it shrinks. A card without a row skips
                                             // this.
                                             Layout::RebuildNow(RectTransform::Of(_layoutGroup->Owner()));
                                         }
                                     })
                         .Delay(delay)
                         .OnComplete(this, [this] {
                             _flipAnimation = {};
                             Owner().SetActive(false);
                         });
}

// The order of the checks decides the answer: a bought card gives its toast whatever the balance,
// and the pop-up or the second toast comes only when the gems fall short.
void CardOfferShopItem::OnClicked() {
    if (!_redeemable) {
        ServiceController::Get<ToastController>()->ShowLocalizedToast("AlreadyPurchasedToast", "Already purchased!");
        UIFeedback::Play(HapticGroups::None, "Tap_Locked");
        return;
    }
    if (CurrenciesController::CanSpendCurrency(Currency::GE, _cardOffer.GemsCost)) {
        OnOfferClicked.Raise(_cardOffer);
        return;
    }
    if (CharacterPowersRVManager::IsEnabled()) {
        // With a cost of 100 and a balance of 70, the pop-up is asked for 30.
        const auto missing = static_cast<int>(_cardOffer.GemsCost - CurrenciesController::GetCurrency(Currency::GE));
        ServiceController::Get<NotEnoughPopUpController>()->Show(
            Currency::GE, missing, Placement::classic_chest, WhileAlive(this, [this] {
                // The balance is checked again because the pop-up can end without enough gems;
                // calling OnClicked then would open it anew. The retry goes through all checks and
                // uses the offer the card holds by that time.
                if (CurrenciesController::CanSpendCurrency(Currency::GE, _cardOffer.GemsCost)) {
                    OnClicked();
                }
            }));
        return;
    }
    ServiceController::Get<ToastController>()->ShowLocalizedToast("NotEnoughGemsToast", "Not enough gems");
    UIFeedback::Play(HapticGroups::None, "Tap_Locked");
}

bool CardOfferShopItem::CanHighlight() const {
    // An active breath means a highlight is still playing, so a second one cannot start on top of
    // it.
    return !_portraitBreath.IsActive() && _redeemable && Owner().ActiveInHierarchy();
}

void CardOfferShopItem::Highlight() {
    // Forgetting both lets the card be picked again.
    const PortraitHighlight highlight = PortraitHighlight::Play(this, RectTransform::Of(_portrait->Owner()), [this] {
        _portraitBreath = {};
        _portraitHover = {};
    });
    // Kept so that Setup and OnDestroy can stop a highlight that is still running.
    _portraitBreath = highlight.Breath;
    _portraitHover = highlight.Hover;
}

void CardOffersShopSection::OnEnable() {
    for (const Handle<CardOfferShopItem>& card : _shopItems) {
        card->OnOfferClicked.Subscribe(this, &CardOffersShopSection::HandleOfferClicked);
    }
}

void CardOffersShopSection::OnDisable() {
    for (const Handle<CardOfferShopItem>& card : _shopItems) {
        // Cards can be gone before the section is disabled, hence the check that OnEnable does
        // without.
        if (card) {
            card->OnOfferClicked.UnsubscribeAll(this);
        }
    }
}

// The position in the list is also the index by which the deals controller knows a redeemed offer,
// so the offers must arrive in its order. Cards beyond the list are hidden, and offers beyond the
// cards are not shown.
void CardOffersShopSection::Setup(const std::vector<CharacterCardsOffer>& offers) {
    const auto time = ServiceController::Get<ITimeController>();
    // Date drops the time of day, so 15:40 on the 9th becomes 00:00 on the 10th.
    const DateTime midnight = time->LocalNow().Date().AddDays(1);
    _timer->Initialize(midnight, WhileAlive(this, [this] { HandleOffersExpired(); }));
    const auto deals = ServiceController::Get<CardsDealsController>();
    for (std::size_t index = 0; index < _shopItems.size(); ++index) {
        const Handle<CardOfferShopItem>& card = _shopItems[index];
        const bool hasOffer = index < offers.size();
        // Activated before its Setup, because a card folded away by an earlier refresh is still
        // inactive.
        card->Owner().SetActive(hasOffer);
        if (hasOffer) {
            card->Setup(offers[index], deals->IsOfferRedeemed(static_cast<int>(index)), /*duringFlip=*/false);
        }
    }
}

void CardOffersShopSection::RefreshOffers(const std::vector<CharacterCardsOffer>& offers) {
    for (std::size_t index = 0; index < _shopItems.size(); ++index) {
        // The cards turn one after another, at 0.25, 0.37 and 0.49 seconds for the first three.
        const float delay = FirstCardDelay + CardDelayStep * static_cast<float>(index);
        if (index < offers.size()) {
            _shopItems[index]->FlipToNewOffer(offers[index], delay);
        } else {
            _shopItems[index]->FlipToZero(delay);
        }
    }
}

// An index outside the cards is ignored. The card is given its own stored offer back, so only the
// bought state changes.
void CardOffersShopSection::HandleBoughtOffer(int index) {
    if (index >= 0 && index < static_cast<int>(_shopItems.size())) {
        const Handle<CardOfferShopItem>& card = _shopItems[index];
        card->Setup(card->CardOffer(), /*bought=*/true, /*duringFlip=*/false);
    }
}

} // namespace Corvel
