/*
 * Builds the discovery screen as a node tree under the given parent and stores the parts the view
 * needs in its fields. The tree goes from back to front: the page with its patterns, the halo
 * around the pedestal, the carousel with the character, and a front layer with texts, power cards
 * and buttons. The carousel and what surrounds it hang on one point, PedestalShare, so they move
 * together. The content is switched off before the view wakes, so nothing shows yet.
 */
#include "characters/discovery/CharacterDiscoveryScreenView.h"

#include "characters/carousel/CharacterInfosCarousel.h"
#include "characters/carousel/CharacterRotator.h"
#include "characters/carousel/SwipeDetector.h"
#include "characters/widgets/CharacterClassBadge.h"
#include "characters/widgets/CharacterHeaderBackground.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "ui/animations/ColorAnimations.h"
#include "ui/effects/UIGradient.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"
#include "ui/motion/Rotators.h"

namespace Corvel {

using namespace Kit;

namespace {

// The carousel is built at this order; the front layer takes one more and the power description
// three more, so raising it moves all of them and keeps their sequence.
constexpr int CharacterOrder = UISortingOrder::Popups + 1;
// Measured from the bottom: in a parent 1000 units tall, the pedestal's point lies at 420.
constexpr float PedestalShare = 0.42f;
constexpr Vector2 CardSize{760.f, 230.f};
constexpr float DotSize = 34.f;
// From centre to centre, so dots of 34 leave 26 between them.
constexpr float DotGap = 60.f;

// Both anchors are the same point, so the size does not stretch with the parent, while the group
// still follows the pedestal when the height changes; y is counted up from there.
Widget<> AtPedestal(Node& parent, std::string name, Vector2 size, float y) {
    const auto group = Group(parent, std::move(name));
    RectTransform& rect = group.GetRect();
    rect.SetAnchors({0.5f, PedestalShare}, {0.5f, PedestalShare});
    rect.SetSize(size);
    rect.SetAnchoredPosition({0.f, y});
    return group;
}

} // namespace

Ref<CharacterDiscoveryScreenView> CharacterDiscoveryScreenView::Build(Node& parent) {
    Draft root(parent, "CharacterDiscovery");
    Place(*root).Fill();
    auto& view = root->Add<CharacterDiscoveryScreenView>();
    const auto content = Group(root, "Content").Fill();
    view._content = content.GetNode();
    Sea(content);

    const auto page = Box(content, Colors::White, 0.f).Named("Page");
    page.GetRect().SetAnchors({0.f, 0.5f}, {1.f, 1.f});
    page.GetRect().SetOffsets({0.f, 0.f}, {0.f, 0.f});
    page.Add<UIGradient>(Colors::White, Colors::White.WithAlpha(0.f), 0.f);
    view._pageBackground = page;
    view._pageBackgroundPattern =
        Icon(content, "particles/rays", 1600.f).On(Anchor::Top, 0.f, -400.f).Tint(Colors::White.WithAlpha(0.08f));
    const auto prism = FadeGroup(content, "Prism").Fill().Hidden();
    Box(prism, Colors::White, 0.f)
        .Fill({.bottom = 900.f})
        .Add<UIGradient>(Color::Hex(0xFFE27A, 0.5f), Color::Hex(0xFF7AC2, 0.f), 30.f);
    view._prismEffect = prism;

    // A group without size serves as a bare point 260 above the pedestal, shared as parent by the
    // halo, the dots, the emission disc and the sparks.
    const auto halos = AtPedestal(content, "Halos", {0.f, 0.f}, 260.f);
    view._pageBackgroundHalo =
        Icon(halos, "particles/rays", 1100.f).On(Anchor::Center).Tint(Colors::White.WithAlpha(0.4f)).Named("Halo");
    view._pageBackgroundHalo->Owner().Add<RotateView>(8.f);
    // The pulse sits on the same node as the rotation and is built switched off, so the halo only
    // turns until the pulse is enabled.
    auto& pulse = view._pageBackgroundHalo->Owner().Add<UIFadingAnimation>();
    pulse.Alpha = 0.5f;
    pulse.Duration = 1.2f;
    pulse.SetEnabled(false);
    view._haloPulse = pulse;
    view._pageBackgroundDots =
        Icon(halos, "particles/ring", 700.f).On(Anchor::Center).Tint(Colors::White.WithAlpha(0.6f)).Named("Dots");
    view._emissionCircle = Disc(halos, Colors::White, 200.f).On(Anchor::Center).Named("Emission");
    view._emissionCircle->SetAlpha(0.f);
    // At 6 sparks a second living 1 to 1.8 seconds, roughly 6 to 11 are out at once.
    view._idleVfx.push_back(ParticleImage::Build(halos, "Idle",
                                                 {.sprite = "particles/spark",
                                                  .loop = true,
                                                  .rateOverTime = 6.f,
                                                  .shape = ParticleShape::Ring(380.f),
                                                  .lifetime = {1.f, 1.8f},
                                                  .speed = {20, 60},
                                                  .size = {30, 56},
                                                  .color = ParticleColor(Theme::Gold),
                                                  .colorOverLife = OverLife::FadeOut()}));
    view._idleVfx.back()->Owner().SetActive(true);

    const auto stage = FadeGroup(content, "Pedestal").Fill();
    view._pedestal = stage;
    const auto shadow = FadeGroup(content, "PedestalShadow").Fill();
    view._pedestalShadow = shadow;
    GroundShadow(AtPedestal(shadow, "Shadow", {0.f, 0.f}, -40.f), 520.f).On(Anchor::Center);
    view._carousel = CharacterInfosCarousel::Build(stage, CharacterOrder);
    // Must equal the share AtPedestal uses, or the character would stand off its shadow and halo.
    view._carousel->_pedestalVerticalAnchor = PedestalShare;
    view._carousel->_ground->Owner().SetActive(false);
    const auto turnArea = AtPedestal(content, "TurnArea", {800.f, 640.f}, 280.f);
    auto& rotator = content.Add<CharacterRotator>();
    rotator._carousel = view._carousel;
    rotator._transform = turnArea.GetRect();
    view._characterRotator = rotator;

    // One order above the carousel, so names, cards and buttons draw over the character.
    const auto layer = Group(content, "Front").Fill().Lift(CharacterOrder + 1);
    // In a window wider than the layout, the page keeps to a column of its width in the middle, as the hero does.
    const auto front = Page(layer, "Column");
    const auto name = FadeGroup(front, "Name").Size(700.f, 140.f).At(Anchor::Top, 0.f, 230.f);
    view._nameGroup = name;
    view._characterNameBackground = CharacterHeaderBackground::Build(name, {700.f, 140.f});
    Place(view._characterNameBackground->Owner()).On(Anchor::Center);
    view._characterNameLabel = Title(name, {}, 90.f).Fill(Insets::Sides(40.f, 10.f)).Named("CharacterName");
    view._characterNameLabel->SetRichText(true);
    const auto rarity = FadeGroup(front, "Rarity").Size(500.f, 80.f).At(Anchor::Top, 0.f, 390.f);
    view._rarityGroup = rarity;
    view._characterRarityLabel = Title(rarity, {}, 60.f).Fill().Named("RarityName");
    view._characterRarityLabel->SetRichText(true);
    const auto classes = FadeGroup(front, "Class").Size(330.f, 104.f);
    classes.GetRect().SetAnchors({0.f, 1.f}, {0.f, 1.f});
    classes.GetRect().SetAnchoredPosition({ClassRestX, -540.f});
    view._classGroup = classes;
    view._classBadge = CharacterClassBadge::Build(classes);
    Place(view._classBadge->Owner()).On(Anchor::Center);
    const auto fresh = FadeGroup(front, "New").Size(220.f, 90.f).At(Anchor::TopRight, 70.f, 530.f);
    view._newLabelGroup = fresh;
    Tag(fresh, "CharacterPowers/cp_ui_new", Tones::Danger).Size(220.f, 90.f).On(Anchor::Center).Tilt(8.f);

    // The powers: a stack of cards, dots to jump between them, arrows and the focused power's description.
    const auto powers = Group(front, "Powers").Size(1080.f - 2.f * Theme::Margin, 380.f).At(Anchor::Bottom, 0.f, 310.f);
    const auto stack = FadeGroup(powers, "Stack");
    view._powerStackGroup = stack;
    RectTransform& stackRect = stack.GetRect();
    stackRect.SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    // The pivot at the top keeps that edge in place, and the 40 units beyond a card's height of
    // 230 leave room below for the cards' steps.
    stackRect.SetPivot({0.5f, 1.f});
    stackRect.SetSize({CardSize.x, CardSize.y + 40.f});
    view._powerStackContainer = stackRect;
    // One index ties a card to its icon group, disc, icon and dot, here and in the loop for the
    // dots.
    for (int i = 0; i < PowerSlots; ++i) {
        const auto card = Card(stack, Tones::Night).Named("PowerCard");
        // Hung from its top edge, so that the stack's steps count down from there.
        RectTransform& rect = card.GetRect();
        rect.SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
        rect.SetPivot({0.5f, 1.f});
        rect.SetSize(CardSize);
        rect.SetAnchoredPosition({0.f, 0.f});
        view._powerStack[i] = rect;
        const auto iconGroup = FadeGroup(card, "Icon").Size(170.f).At(Anchor::Left, 40.f, 0.f);
        view._powerIconGroups[i] = iconGroup;
        const auto disc = Disc(iconGroup, Color::Hex(0x9B6BFF), 170.f).On(Anchor::Center);
        // The disc is the transform kept for the icon, since the icon is its child and follows it.
        view._powerIconTransform[i] = disc.GetRect();
        view._powerIcons[i] = Icon(disc, "bolt", 110.f).On(Anchor::Center);
    }
    // One description serves all the cards, so it belongs to the stack. At 510 wide and 30 from
    // the right it spans 220 to 730 of the card's 760, clear of the icon, which ends at 210.
    auto description = FadeGroup(stack, "Description").Size(CardSize.x - 250.f, CardSize.y - 40.f);
    description.GetRect().SetAnchors({1.f, 1.f}, {1.f, 1.f});
    description.GetRect().SetPivot({1.f, 1.f});
    description.GetRect().SetAnchoredPosition({-30.f, -20.f});
    description.Lift(CharacterOrder + 3);
    view._descriptionGroup = description;
    view._powerDescriptionLabel = Paragraph(description, {}, 44.f).Fill().Named("PowerDescription");

    // Each dot gets a cell 60 wide with its centre in the middle, at 30, 90, 150 and so on; the
    // row is as wide as all cells together.
    const auto dots = FadeGroup(powers, "Dots").Size(DotGap * PowerSlots, 60.f).At(Anchor::Top, 0.f, CardSize.y + 50.f);
    view._powerDotsGroup = dots;
    for (int i = 0; i < PowerSlots; ++i) {
        const auto dot = Disc(dots, Colors::White.WithAlpha(0.6f), DotSize)
                             .On(Anchor::Left, DotGap * (static_cast<float>(i) + 0.5f), 0.f)
                             .Named("Dot");
        view._powerDots[i] = dot;
        view._dotsButtons[i] = *AsButton(dot).GetNode().Get<UIButtonView>();
    }
    // Starts on the first dot, at the same 30, and at 47.6 across covers it.
    view._activePowerDot =
        Disc(dots, Colors::White, DotSize * 1.4f).On(Anchor::Left, DotGap * 0.5f, 2.f).Named("ActiveDot");
    view._buttonPrevPower =
        SymbolButton(powers, "PreviousPower", "chevron-left", Tones::Neutral, 110.f).At(Anchor::TopLeft, 0.f, 60.f);
    view._buttonNextPower =
        SymbolButton(powers, "NextPower", "chevron-right", Tones::Neutral, 110.f).At(Anchor::TopRight, 0.f, 60.f);
    const auto swipeArea = Group(powers, "SwipeArea").Fill();
    auto& swipes = swipeArea.Add<Gestures::SwipeDetector>();
    swipes._filterDownInRect = true;
    swipes._transform = swipeArea.GetRect();
    view._powerSwipeDetector = swipes;

    const auto exit = FadeGroup(front, "Exit").Dock(Anchor::Bottom, 180.f, 110.f, 180.f);
    view._exitButtonGroup = exit;
    const auto equip =
        TextButton(exit, "Continue", "CharacterPowers/cp_ui_button_equip", Tones::Go, ButtonSize::Large).Fill();
    PressOnEnter(equip.GetNode());
    view._quitButton = *equip.GetNode().Get<UIButtonView>();
    // Docked with the same numbers as the exit group, so the two take the same place and would
    // overlap if shown together.
    const auto use = FadeGroup(front, "UseGroup").Dock(Anchor::Bottom, 180.f, 110.f, 180.f);
    view._useButtonGroup = use;
    view._useButtonContainer = use.GetRect();
    const auto useButton =
        TextButton(use, "Use", "CharacterPowers/cp_ui_button_use", Tones::Go, ButtonSize::Large).Fill();
    PressOnEnter(useButton.GetNode());
    view._useButton = *useButton.GetNode().Get<UIButtonView>();
    view._closeButton = *CloseButton(front).At(Anchor::TopRight, Theme::Margin, 230.f).GetNode().Get<UIButtonView>();

    // Put on the layer instead of the column, so that it spans the full width of a wide window,
    // and added last, after everything it has to cover.
    view._inputBlockers.push_back(Blocker(layer, "OpeningBlocker").Fill().GetNode());
    // The view sits on the root, which stays active, so it can be woken now and switch the content
    // on later.
    content.GetNode().SetActive(false);
    // Waking comes last, when all the fields above are set.
    return root.Wake(view);
}

} // namespace Corvel
