#include "characters/shop/items/CardFreeDealItem.h"

#include "characters/cards/ShopCardAnimations.h"
#include "characters/shop/items/ShopItemParts.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/LinearLayout.h"
#include "engine/data/Utf.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

#include <algorithm>

namespace Corvel {

using namespace Kit;
using namespace ShopItemParts;

namespace {

constexpr float LetterWidth = 27.f;
constexpr float LetterHeight = 60.f;
/// A space or a narrow letter still gives the jump room.
constexpr float NarrowestLetter = 12.f;
/// From Hebrew on, letters join, stack their marks or are too wide for a letter's slot.
constexpr char32_t FirstJoinedLetter = 0x0590;
constexpr float ClassBadgeSize = 64.f;

/// A word whose letters jump one after another, now and then. A word of letters that cannot stand apart stays whole.
void WaveLetters(const Widget<LinearLayout>& row, const std::string& word) {
    const std::u32string points = Utf::ToCodePoints(word);
    if (std::ranges::any_of(points, [](char32_t point) { return point >= FirstJoinedLetter; })) {
        Title(row, Literal(word), Theme::BodyText);
        return;
    }
    row->SetSpacing(0.f);
    std::vector<Handle<RectTransform>> letters;
    for (const char32_t point : points) {
        const std::string letter = Utf::FromCodePoints(std::u32string(1, point));
        auto slot = Group(row, "Letter").Size(LetterWidth, LetterHeight);
        const auto title = Title(slot, Literal(letter), Theme::BodyText).Fill();
        // Each letter's slot is as wide as the letter: an "m" keeps its size and an "l" its neighbours.
        slot.Size(std::max(title->PreferredSize().x, NarrowestLetter), LetterHeight);
        letters.emplace_back(&title.GetRect());
    }
    row.Add<WaveJumpsAnimation>(std::move(letters), WaveJumpsAnimation::Timing{.JumpHeight = 14.f});
}

} // namespace

Ref<CardFreeDealItem> CardFreeDealItem::Build(Node& parent) {
    Draft root(parent, "FreeDeal");
    auto& item = Place(root).Size(DealWidth, DealHeight).Add<CardFreeDealItem>();
    item._commonCardDealBackground = Tones::Mint.face;
    item._rareCardDealBackground = Tones::Neutral.face;
    const auto face = DealFace(root, Tones::Paper, "Shop/FreeDeal", Tones::Reward);
    item._flare = face;
    item._button = AsButton(face);

    // A character's cards.
    const auto cards = Group(face, "Cards").Fill();
    item._cardsVersionRoot = cards;
    const auto card =
        Box(cards, Tones::Mint.face, Theme::Corner).Size(250.f, 250.f).At(Anchor::Top, 0.f, 70.f).Clip(Theme::Corner);
    item._rarityBackground = card;
    item._portrait = Icon(card, {}, 250.f).On(Anchor::Center);
    // The character's class: its icon on a disc, in the card's corner.
    const auto classBadge = Icon(card, {}, ClassBadgeSize).At(Anchor::TopLeft, 10.f, 10.f).Named("ClassBadge");
    item._classBadgeRoot = classBadge;
    item._classBadgeIcon = Icon(classBadge, {}, ClassBadgeSize * 0.66f).On(Anchor::Center);
    item._cardAmountLabel = Title(card, {}, 70.f).At(Anchor::BottomRight, 12.f, 2.f);

    // Coins, when there are no cards to give.
    const auto coins = Group(face, "Coins").Fill().Hidden();
    item._fallbackVersionRoot = coins;
    Glow(coins, Theme::Gold.WithAlpha(0.8f), 300.f).On(Anchor::Center, 0.f, 60.f);
    item._coinsIcon = Icon(coins, "rewards/coins-3", 190.f).On(Anchor::Center, 0.f, 60.f);
    item._coinsAmountLabel = Title(coins, {}, 80.f).On(Anchor::Center, 0.f, -60.f);

    // Ready: a claim plate. Waiting: the time left.
    for (const auto& [index, version] : {std::pair{0, cards}, std::pair{1, coins}}) {
        WaveLetters(Footer(version, Tones::Go, item._redeemableStates[index]), Localization::Translate("Free"));
        const auto waiting = Group(version, "Waiting").Size(360.f, 96.f).At(Anchor::Bottom, 0.f, 24.f).Hidden();
        (index == 0 ? item._cardTimerView : item._coinsTimerView) = Countdown(waiting);
        item._lockedStates[index] = waiting;
    }
    return root.Wake(item);
}

} // namespace Corvel
