/*
 * Builds in code the node trees of the dealt card, the cursor card and the text that flies out
 * when cards are added. Each Build drafts a root under the parent, adds the view to it, creates
 * the children and stores handles to those the view changes later. Wake comes last, when the
 * handles are in place. Later siblings are drawn over earlier ones, so the order in which children
 * are made is part of the look.
 */
#include "chests/popup/PowersChestCardView.h"

#include "characters/selection/CharacterSelectionCardBackgroundView.h"
#include "chests/popup/PowersChestChipsView.h"
#include "engine/animation/Animator.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr Vector2 CardSize{260.f, 350.f};
constexpr float PortraitSize = 210.f;

// Both card views take their colours from here, and each gets a vector of its own. The values
// after the rarity are back side, background and locked background, so the first and the last
// share a tone's shade while the middle one takes its face.
std::vector<CardRarityModel> RarityArt() {
    return {{CharacterRarityType::Common, Tones::Mint.shade, Tones::Mint.face, Tones::Mint.shade},
            {CharacterRarityType::Rare, Tones::Neutral.shade, Tones::Neutral.face, Tones::Neutral.shade},
            {CharacterRarityType::Epic, Tones::Special.shade, Tones::Special.face, Tones::Special.shade},
            {CharacterRarityType::Legendary, Tones::Reward.shade, Tones::Reward.face, Tones::Reward.shade}};
}

// The arrow rests in Still until the trigger "moveUp" is set, so code that sets it must use that
// exact name. The clip goes from 0 to 18 and back to 0, which leaves the arrow where it began and
// lets the move be played again without drift.
AnimatorController ArrowStates() {
    return {.states = {{.name = "Still"},
                       {.name = "MoveUp",
                        .when = {When::Trigger("moveUp")},
                        .clip = {.tracks = {Animate::MoveY("", {{0.f, 0.f}, {0.25f, 18.f}, {0.5f, 0.f}})}}}}};
}

} // namespace

Ref<PowersChestCardView> PowersChestCardView::Build(Node& parent) {
    Draft root(parent, "ChestCard");
    Place(root).Size(CardSize.x, CardSize.y).On(Anchor::Center);
    auto& view = root->Add<PowersChestCardView>();
    view._rarityModels = RarityArt();
    view._classSprites = {"classes/paint", "classes/shield", "classes/speed", "classes/vision"};
    // Eight scales that rise by 0.05 from 0.8 to 1.15; the fifth is the neutral 1.
    view._scaleForCurrencies = {0.8f, 0.85f, 0.9f, 0.95f, 1.f, 1.05f, 1.1f, 1.15f};

    const Ref<CharacterSelectionCardBackgroundView> background = CharacterSelectionCardBackgroundView::Build(*root);
    view._cardImage = background;
    // The negative inset lets the glow stick out by 14 on each side: 288 by 378 around a card of
    // 260 by 350.
    const auto glow = FadeGroup(root, "Glow").Fill(-14.f);
    Box(glow, Colors::White.WithAlpha(0.8f), Theme::Corner + 12.f).Fill();
    view._glowCanvasGroup = glow;

    // A new character shows as a shadow on a card of its own.
    const auto locked = Group(root, "Locked").Fill().Hidden();
    view._locked = locked;
    view._lockedCardImage = Box(locked, Tones::Locked.face, Theme::Corner).Fill();
    view._hologramCardImage = Icon(locked, "particles/rays", 500.f).On(Anchor::Center).Tint(Colors::White);
    Title(locked, "CharacterPowers/cp_ui_new", 52.f).At(Anchor::Bottom, 0.f, 24.f).Size(230.f, 64.f);

    // The insets leave 350 - 120 - 20 = 210 of height, which is exactly PortraitSize. A change to
    // one without the other would clip the portrait or leave a gap.
    const auto portrait = Group(root, "Portrait").Fill({.bottom = 120.f, .top = 20.f}).Clip(Theme::Corner);
    // The portrait and the coin below both start hidden, so a fresh card shows neither until the
    // view turns one on.
    view._characterImages.push_back(Icon(portrait, {}, PortraitSize).On(Anchor::Center).Hidden());
    view._currencyIcon = Icon(root, "coin", 200.f).On(Anchor::Center, 0.f, 40.f).Hidden();
    view._uiShiny = Group(root, "Shine").Fill().Clip(Theme::Corner).Shine().GetNode();

    const auto unlocked = Group(root, "Unlocked").Fill();
    view._unlocked = unlocked;
    const auto classDisc = Disc(unlocked, Theme::Ink.WithAlpha(0.35f), 72.f).At(Anchor::TopLeft, 10.f, 10.f);
    view._classImage = Icon(classDisc, "classes/paint", 54.f).On(Anchor::Center);
    view._cardsText = Title(unlocked, Literal("x0"), 60.f).At(Anchor::Bottom, 0.f, 64.f).Size(260.f, 70.f);
    // The insets must agree with the bar's height of 48: the top inset is 350 - 60 = 290, and 350
    // - 290 - 12 leaves 48.
    const auto bar = Bar(unlocked, Tones::Go, Ground::Color, 48.f)
                         .Fill({.left = 14.f, .bottom = 12.f, .right = 14.f, .top = CardSize.y - 60.f});
    view._fillbar = bar.fill;
    view._totalCardsText = bar.label;
    view._bubbleView = &Icon(bar, "cards", 56.f).At(Anchor::Left, -18.f, 0.f)->Owner();
    const auto full = FadeGroup(bar, "Full").Fill();
    // The full bar and its glow stay active but transparent, so they are brought in through alpha
    // and not by SetActive.
    full->SetAlpha(0.f);
    Box(full, Tones::Reward.face, 24.f).Fill();
    view._fullbarCanvasGroup = full;
    const auto fullGlow = FadeGroup(bar, "FullGlow").Fill(-8.f);
    fullGlow->SetAlpha(0.f);
    Box(fullGlow, Colors::White.WithAlpha(0.7f), 30.f).Fill();
    view._fullbarGlow = fullGlow;
    // The count stays readable over the full bar's glow.
    bar.label->Owner().SetSiblingIndex(static_cast<int>(bar.GetNode().Children().size()) - 1);
    const auto arrow = Icon(unlocked, "arrow-up", 70.f).At(Anchor::TopRight, 12.f, 12.f).Tint(Tones::Go.face).Hidden();
    view._upgradeArrow = &arrow.GetNode().Add<Animator>(ArrowStates());
    return root.Wake(view);
}

Ref<PowersChestCursorCardView> PowersChestCursorCardView::Build(Node& parent) {
    Draft root(parent, "CursorCard");
    Place(root).Fill();
    auto& view = root->Add<PowersChestCursorCardView>();
    view._rarityModels = RarityArt();
    view._canvasGroup = root->Add<CanvasGroup>();

    // The card is built front up, with the back hidden, and within the front the locked card shows
    // while the reveal card is hidden.
    const auto back = Group(root, "Back").Fill().Hidden();
    view._back = back;
    view._cardBackImage = Box(back, Tones::Night.face, Theme::Corner).Fill();
    Icon(back, "cards", 200.f).On(Anchor::Center);

    const auto front = Group(root, "Front").Fill();
    view._front = front;
    view._cardImage = Box(front, Tones::Mint.face, Theme::Corner).Fill();
    const auto portraitArea = Group(front, "Portrait").Fill({.bottom = 90.f, .top = 20.f}).Clip(Theme::Corner);
    const auto lockedCard = Group(portraitArea, "Locked").Fill();
    view._lockedCard = lockedCard;
    view._lockedCardImage = Box(lockedCard, Tones::Mint.shade, Theme::Corner).Fill();
    // The ink tint turns the portrait into a silhouette, and the question mark is added after it
    // so as to lie on top.
    view._portraits.push_back(Icon(lockedCard, {}, PortraitSize).On(Anchor::Center).Tint(Theme::Ink));
    Title(lockedCard, Literal("?"), 150.f).Fill();
    const auto reveal = Group(portraitArea, "Reveal").Fill().Hidden();
    view._revealCard = reveal;
    view._portraits.push_back(Icon(reveal, {}, PortraitSize).On(Anchor::Center));
    const auto classDisc = Disc(front, Theme::Ink.WithAlpha(0.35f), 72.f).At(Anchor::TopLeft, 10.f, 10.f);
    view._classImage = Icon(classDisc, "classes/paint", 54.f).On(Anchor::Center);
    view._rarityText = Title(front, Literal({}), 52.f).Dock(Anchor::Bottom, 80.f, 6.f, 12.f);
    return root.Wake(view);
}

Ref<PowersChestAddCardView> PowersChestAddCardView::Build(Node& parent) {
    Draft root(parent, "AddCards");
    Place(root).Size(240.f, 110.f).On(Anchor::Center);
    auto& view = root->Add<PowersChestAddCardView>();
    // The group sits on the root so that one fade takes the number and the icon away together.
    view._canvasGroup = root->Add<CanvasGroup>();
    const auto row = Row(root, 6.f).Fill().Align(Anchor::Center);
    // The text is as wide as its digits, so the icon stays close behind "+5" and "+12" alike.
    view._countText = Title(row, Literal({}), 84.f).HugWidth();
    Icon(row, "cards", 80.f);
    return root.Wake(view);
}

} // namespace Corvel
