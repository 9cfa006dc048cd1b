/*
 * Builds the node tree of a card offer and fills the handles that the item's Setup and flips work
 * on. Front and back are siblings under one fading group, so the item can swap faces by toggling
 * them and fade both through a single alpha. The parts of the bought look start hidden, which
 * matches the item's initial redeemable state.
 */
#include "characters/shop/items/CardOfferShopItem.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float ClassBadgeSize = 72.f;

} // namespace

Ref<CardOfferShopItem> CardOfferShopItem::Build(Node& parent) {
    Draft root(parent, "CardOffer");
    const auto card = FadeGroup(root, "Card").Fill();
    auto& item = Place(root).Size(BaseWidth, BaseHeight).Add<CardOfferShopItem>();
    item._transform = &RectTransform::Of(*root);
    item._canvasGroup = card;
    // Setup indexes this list by the rarity's numeric value, so the order must follow the enum.
    item._rarityBackgrounds = {Tones::Mint.face, Tones::Neutral.face, Tones::Special.face, Tones::Reward.face};

    const auto front = Group(card, "Front").Fill();
    item._frontGroup = front;
    const auto face = Box(front, Tones::Mint.face, Theme::Corner).Fill();
    item._rarityBackground = face;
    item._button = AsButton(face);
    // The bottom inset of 110 clears the price box, whose top edge is at 16 + 84 = 100. The top
    // inset is only a start value, as Setup sets that edge for the bought and buyable states.
    const auto mask = Group(face, "Mask").Fill({.bottom = 110.f, .top = 24.f}).Clip(Theme::Corner);
    item._portraitMask = &mask.GetRect();
    item._portrait = Icon(mask, {}, 280.f).On(Anchor::Center);
    // The class as its icon on a disc in the corner, clear of the portrait.
    const auto classBadge = Icon(face, {}, ClassBadgeSize).At(Anchor::TopLeft, 10.f, 10.f).Named("ClassBadge");
    item._classBadgeRoot = classBadge;
    item._classBadgeIcon = Icon(classBadge, {}, ClassBadgeSize * 0.66f).On(Anchor::Center);
    item._upgradableArrow = Icon(face, "arrow-up", 90.f).Tint(Tones::Go.face).At(Anchor::TopRight, 10.f, 10.f).Hidden();

    const auto buyable = Group(face, "Buyable").Fill();
    item._enabledGroup = buyable;
    item._cardsAmountLabel = Title(buyable, {}, 66.f).At(Anchor::Bottom, 0.f, 104.f);
    const auto price = Box(buyable, Tones::Go.face, Theme::SmallCorner).Size(255.f, 84.f).At(Anchor::Bottom, 0.f, 16.f);
    item._offerPriceLabel = Title(price, {}, Theme::BodyText).Fill();

    const auto dim = Box(face, Theme::Ink.WithAlpha(0.45f), Theme::Corner).Fill().Hidden();
    const auto bought = Tag(face, "Shop/Bought", Tones::Go).At(Anchor::Bottom, 0.f, 30.f).Hidden();
    // Setup shows these together when the offer is bought, while the check has a handle of its
    // own.
    item._disabledGroups = {dim, bought};
    const auto check = Disc(face, Tones::Go.face, 110.f).On(Anchor::Center, 0.f, 40.f).Hidden();
    Icon(check, "check", 70.f).On(Anchor::Center);
    item._boughtCheck = check;

    const auto back = Box(card, Tones::Special.face, Theme::Corner).Fill().Hidden();
    item._backGroup = back;
    Icon(back, "cards", 200.f).On(Anchor::Center);
    // Comes last because the item's OnEnable already needs _button.
    return root.Wake(item);
}

} // namespace Corvel
