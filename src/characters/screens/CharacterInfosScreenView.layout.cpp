/*
 * Builds the whole node tree of the screen in code and stores in the view each part that later has
 * to change. The tree has three main depths: a background that can be raised as one piece, the
 * carousel with its character, and a front layer of controls above them. Parts that belong with
 * the character are placed from one shared height, PedestalShare, so they stay together on screens
 * of different heights. Many parts start hidden or transparent, and the groups around the faint
 * ones carry the fixed alpha, leaving the inner alpha free for animation.
 */
#include "characters/screens/CharacterInfosScreenView.h"

#include "characters/carousel/CharacterInfosCarousel.h"
#include "characters/carousel/CharacterPedestal.h"
#include "characters/carousel/CharacterRotator.h"
#include "characters/carousel/SwipeDetector.h"
#include "characters/widgets/CharacterCardsGauge.h"
#include "characters/widgets/CharacterClassBadge.h"
#include "characters/widgets/CharacterHeaderBackground.h"
#include "characters/widgets/CharacterPowerGauge.h"
#include "economy/header/HeaderView.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "meta/chapters/ChaptersController.h"
#include "ui/effects/UIGradient.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Bursts.h"
#include "ui/kit/Kit.h"
#include "ui/motion/Rotators.h"

#include <array>

namespace Corvel {

using namespace Kit;

namespace {

// The orders stack as Screens + 1 for the character, Screens + 2 for the front controls and
// Screens + 4 for the outfits layer. Keep that sequence, or the character would cover the buttons
// or the panel would open beneath them.
constexpr int CharacterOrder = UISortingOrder::Screens + 1;
constexpr int OverCharacter = CharacterOrder + 1;
/// Where the focused pedestal stands, as a share of the canvas's height from the bottom.
constexpr float PedestalShare = 0.47f;
// Ten units less than the header's height, so offsets measured from here start slightly inside the
// header's lower edge.
constexpr float HeaderTop = HeaderView::Height - 10.f;
constexpr float PatternSpacing = 90.f;
constexpr float PatternDot = 22.f;
// With a spacing of 90, 13 columns and 14 rows make a field of 1170 by 1260 units holding 182
// dots. Each dot is a node of its own, so larger counts add nodes quickly.
constexpr int PatternColumns = 13;
constexpr int PatternRows = 14;
// The chapter's illustration is square; its edges are plain sky over plain sea, which these colours carry on.
constexpr float IllustrationSide = 1100.f;
constexpr float IllustrationRunOn = 2400.f;
constexpr float IllustrationSeam = 4.f;
// Both depths are measured from the top of the 1100-unit art. Sky covers 0 to 520 and sea covers
// 500 to 1100, so the strips overlap by 20 units and leave no gap at the waterline.
constexpr float IllustrationSkyDepth = 520.f;
constexpr float IllustrationSeaTop = 500.f;
const std::array IllustrationSky{Color::Hex(0x5CC8F2), Color::Hex(0xC2E6FA)};
const std::array IllustrationSea{Color::Hex(0x5CC8F2), Color::Hex(0x2C86DE)};
/// The powers hang this far under the pedestal's feet.
constexpr float PowersBelowPedestal = 190.f;

/// A node whose middle hangs at a share of its parent's height, `y` above the pedestal's feet.
Widget<> OverPedestal(Node& parent, std::string name, Vector2 size, float x, float y) {
    // Both anchors are the same point, so the size is absolute and x and y are plain offsets from
    // the pedestal. In a parent 2000 units high that point is 940 from the bottom, and y = 260
    // puts the middle at 1200. The parent must span the canvas's full height, or the share would
    // mean a different place than it does for the carousel.
    const auto group = Group(parent, std::move(name));
    RectTransform& rect = group.GetRect();
    rect.SetAnchors({0.5f, PedestalShare}, {0.5f, PedestalShare});
    rect.SetSize(size);
    rect.SetAnchoredPosition({x, y});
    return group;
}

// The given speed is the upper limit and 0.4 of it the lower one: a speed of 900 sends particles
// out at between 360 and 900.
Handle<ParticleImage> Burst(Node& parent, std::string name, std::string sprite, Color color, int count, float speed) {
    return ParticleImage::Build(parent, std::move(name),
                                Kit::Burst({.sprite = std::move(sprite),
                                            .count = count,
                                            .speed = {speed * 0.4f, speed},
                                            .color = ParticleColor(color)}));
}

} // namespace

// Assembles everything on a draft node and wakes it in the last line, after the handles have been
// assigned. New parts belong before that call, so that the view never wakes with an empty handle.
Ref<CharacterInfosScreenView> CharacterInfosScreenView::Build(Node& parent) {
    Draft root(parent, "CharacterInfos");
    auto& view = root->Add<CharacterInfosScreenView>();
    Node& content = view.CreateContent(UITransitions::Fade());
    Sea(content);

    // The page behind the character, which the outfits panel lifts out of the way.
    const auto background = Group(content, "Background").Fill();
    // OpenOutfits moves this one node up and OnOutfitsClosed brings it back to 0. Whatever should
    // travel with the backdrop has to be a child of it; the carousel and the front controls are
    // not.
    view._backgroundContainer = background.GetRect();
    const auto page = Box(background, Colors::White, 0.f).Named("Page");
    // Covers the upper half of the background, with zero offsets so that it follows the screen's
    // size. The gradient runs to alpha 0 and lets the sea behind show through.
    page.GetRect().SetAnchors({0.f, 0.5f}, {1.f, 1.f});
    page.GetRect().SetOffsets({0.f, 0.f}, {0.f, 0.f});
    page.Add<UIGradient>(Color::Hex(0x3E9BFF), Color::Hex(0x3E9BFF, 0.f), 0.f);
    view._pageBackground = page;
    // A field of faint dots over the page; the images keep full alpha, which the swaps animate.
    const auto patternGroup = FadeGroup(background, "PatternGroup").Fill();
    patternGroup->SetAlpha(0.14f);
    const auto pattern = Group(patternGroup, "Pattern")
                             .Size(PatternSpacing * PatternColumns, PatternSpacing * PatternRows)
                             .At(Anchor::Top, 0.f, 0.f);
    const auto dots = Grid(pattern, PatternColumns, Vector2(PatternSpacing), 0.f).Fill();
    for (int i = 0; i < PatternColumns * PatternRows; ++i) {
        Disc(Group(dots, "Cell"), Colors::White, PatternDot).On(Anchor::Center);
    }
    // A second group inside the faint one. Nested alphas multiply, so a swap that fades this group
    // to 0.5 shows the dots at 0.07, and returning it to 1 restores 0.14 without the swap knowing
    // that number.
    view._pageBackgroundPattern = pattern.Add<CanvasGroup>();
    // In its own shape at the page's top; beside it its sky and sea run on, however wide the screen.
    const auto illustration = Icon(background, {}, IllustrationSide).At(Anchor::Top).Named("Illustration").Hidden();
    view._illustrationBackground = illustration;
    for (const float side : {0.f, 1.f}) {
        // For side 0 the offsets run from -2400 to 4 around the art's left edge, and for side 1
        // from -4 to 2400 around its right edge. Each extension is thus 2404 units wide, with 4 of
        // them lying over the art. As children of the illustration they are shown and hidden
        // together with it.
        const auto extension = Group(illustration, side == 0.f ? "Left" : "Right");
        extension.GetRect().SetAnchors({side, 0.f}, {side, 1.f});
        // A little over the art's own edge, where its texture would show a seam.
        extension.GetRect().SetOffsets({(side - 1.f) * IllustrationRunOn - side * IllustrationSeam, 0.f},
                                       {side * IllustrationRunOn + (1.f - side) * IllustrationSeam, 0.f});
        Box(extension, Colors::White, 0.f)
            .Fill({.bottom = IllustrationSide - IllustrationSkyDepth})
            .Add<UIGradient>(IllustrationSky[0], IllustrationSky[1], 0.f);
        Box(extension, Colors::White, 0.f)
            .Fill({.top = IllustrationSeaTop})
            .Add<UIGradient>(IllustrationSea[0], IllustrationSea[1], 0.f);
    }
    const auto prism = FadeGroup(background, "Prism").Fill().Hidden();
    const auto rainbow = Box(prism, Colors::White, 0.f).Fill({.bottom = 900.f});
    rainbow.Add<UIGradient>(Color::Hex(0xFFE27A, 0.55f), Color::Hex(0xFF7AC2, 0.f), 30.f);
    view._prismEffect = prism;

    const auto halos = OverPedestal(background, "Halos", {0.f, 0.f}, 0.f, 260.f);
    const auto haloGroup = FadeGroup(halos, "HaloGroup").Size(0.f).On(Anchor::Center);
    // The group holds the resting strength so that the image's own alpha can go from 0 to 1 during
    // swaps. The dots halo below does the same with 0.35.
    haloGroup->SetAlpha(0.22f);
    view._pageBackgroundHalo = Icon(haloGroup, "particles/rays", 1100.f).On(Anchor::Center).Named("Halo");
    view._pageBackgroundHalo->Owner().Add<RotateView>(6.f);
    const auto dotsGroup = FadeGroup(halos, "DotsGroup").Size(0.f).On(Anchor::Center);
    dotsGroup->SetAlpha(0.35f);
    view._pageBackgroundDotsHalo = Icon(dotsGroup, "particles/ring", 700.f).On(Anchor::Center).Named("DotsHalo");

    // The horizon, where the sea meets the ground's far edge.
    const auto horizon = OverPedestal(background, "Horizon", {1800.f, 420.f}, 0.f, 80.f);
    view._horizonCurve = Disc(horizon, ChaptersController::DefaultHorizon(), 1800.f).On(Anchor::Center).Named("Curve");
    // Squashes the disc from 1800 to 396 units high, leaving a wide, shallow curve. Its centre is
    // 80 above the pedestal point, so its top edge lies about 278 above it.
    view._horizonCurve->Owner().SetLocalScale({1.f, 0.22f, 1.f});

    view._carousel = CharacterInfosCarousel::Build(content, CharacterOrder);
    // Gives the carousel the same share that OverPedestal uses. If the two differed, the halos,
    // arrows, badge and powers would no longer line up with the focused pedestal.
    view._carousel->_pedestalVerticalAnchor = PedestalShare;
    // Has to follow the carousel's Build, which creates the ground and the pedestals. The result
    // of Get is dereferenced at once, so the ground and every backLight must carry a UIGradient.
    view._ground = *view._carousel->_ground->Owner().Get<UIGradient>();
    for (const Handle<CharacterPedestal>& pedestal : view._carousel->_pedestals) {
        view._pedestalColoredLights.push_back(*pedestal->backLight->Owner().Get<UIGradient>());
    }

    // A drag that starts on the character turns it; a swipe that starts anywhere else on the stage browses.
    const auto model = OverPedestal(content, "Model", {460.f, 640.f}, 0.f, 160.f);
    // Both gesture components live on the content node, and each watches a rectangle of its own:
    // the rotator the 460 by 640 area around the character, the swipe detector the full stage.
    // Their handles are kept so that input can be switched off while the outfits popup is open.
    auto& rotator = content.Add<CharacterRotator>();
    rotator._carousel = view._carousel;
    rotator._transform = model.GetRect();
    view._rotator = rotator;
    const auto stage = Group(content, "Stage").Fill();
    auto& swipes = content.Add<Gestures::SwipeDetector>();
    swipes._filterDownInRect = true;
    swipes._transform = stage.GetRect();
    view._swipeDetector = swipes;

    // Lifted above the character's order, so the name, arrows, powers and buttons are drawn in
    // front of the model even where they overlap it.
    const auto front = Group(content, "Front").Fill().Lift(OverCharacter);

    const auto top = FadeGroup(front, "Top").Fill();
    view._topAreaGroup = top;
    // The back arrow, the class and the level keep to a phone's width, however wide the window.
    const auto flanks = Page(top, "Flanks");
    view._closeButton = BackButton(flanks).At(Anchor::TopLeft, Theme::Margin, HeaderTop + 20.f);
    const auto nameHeader = CharacterHeaderBackground::Build(top, {640.f, 130.f});
    Place(nameHeader->Owner()).At(Anchor::Top, 40.f, HeaderTop + 10.f);
    view._characterNameBackground = nameHeader;
    view._characterNameLabel = Title(nameHeader->Owner(), {}, 80.f).Fill(Insets::Sides(40.f, 10.f)).Named("Name");
    view._characterNameLabel->SetRichText(true);
    view._classBadge = CharacterClassBadge::Build(flanks);
    Place(view._classBadge->Owner()).At(Anchor::TopLeft, Theme::Margin + 20.f, HeaderTop + 170.f);
    // A row, so that a language read from the right puts the number after the word, on the left.
    const auto level = Row(flanks, 10.f)
                           .Named("Level")
                           .Size(300.f, 110.f)
                           .At(Anchor::TopRight, Theme::Margin + 20.f, HeaderTop + 166.f);
    // The row's 300 units are used up exactly: 160 for the caption, a gap of 10 and 130 for the
    // number. Widening either label means widening the row too.
    view._characterLevelStaticLabel = Title(level, {}, 46.f).Size(160.f, 60.f).Named("LevelCaption");
    view._characterLevelStaticLabel->SetRichText(true);
    view._characterLevelLabel = Title(level, {}, 86.f).Size(130.f, 100.f).Named("LevelNumber");
    view._characterLevelLabel->SetOutline(Color::Hex(0x051F92), 0.105f);
    // The circle and the sparkles are children of the number, so they stay centred on it wherever
    // the row places it. They start at alpha 0 and remain unseen until an animation raises them.
    view._levelLabelEmissionCircle =
        Disc(view._characterLevelLabel->Owner(), Colors::White.WithAlpha(0.f), 180.f).On(Anchor::Center);
    for (const Vector2 at : {Vector2{-70.f, 50.f}, Vector2{70.f, 60.f}, Vector2{60.f, -50.f}, Vector2{-60.f, -40.f}}) {
        const auto sparkle =
            FadeGroup(view._characterLevelLabel->Owner(), "Sparkle").Size(50.f).On(Anchor::Center, at.x, at.y);
        Icon(sparkle, "particles/spark", 50.f).On(Anchor::Center).Tint(Theme::Gold);
        sparkle->SetAlpha(0.f);
        view._levelLabelEmissionSparkles.push_back(sparkle);
    }
    // Lies inside the top group but has a group of its own, so the gauge can stay hidden while the
    // name and level are shown. The visible alpha is the product of the two, and both must be 1
    // for the gauge to show fully.
    const auto cards = FadeGroup(top, "Cards").Size(620.f, 100.f).At(Anchor::Top, 0.f, HeaderTop + 300.f);
    view._cardsGaugeCanvas = cards;
    view._cardsGauge = CharacterCardsGauge::Build(cards, 620.f);
    Place(view._cardsGauge->Owner()).On(Anchor::Center);

    const auto navigation = FadeGroup(front, "Navigation").Fill();
    view._navigationButtonsCanvas = navigation;
    // The row is centred 260 above the pedestal point, level with the halos. Its width is 1080
    // less both margins, which holds the arrows near the character on a wide window.
    const auto arrows = OverPedestal(navigation, "Arrows", {1080.f - 2.f * Theme::Margin, 150.f}, 0.f, 260.f);
    view._previousCharacterButton =
        SymbolButton(arrows, "Previous", "chevron-left", Tones::Neutral, 130.f).At(Anchor::Left);
    view._nextCharacterButton = SymbolButton(arrows, "Next", "chevron-right", Tones::Neutral, 130.f).At(Anchor::Right);

    const auto badgeAt = OverPedestal(front, "EquippedAt", {0.f, 0.f}, 210.f, 80.f);
    const auto badge = Disc(badgeAt, Color::Hex(0x4FD167), 110.f).On(Anchor::Center).Named("Equipped");
    Symbol(badge, "check", 66.f).On(Anchor::Center);
    view._equippedBadge = badge;
    // A small 150 by 150 spot beside the pedestal for the outfits button. The panel that it opens
    // goes to _outfitsLayer instead, because that one has to cover the screen.
    view._outfitsViewAnchor = OverPedestal(front, "Outfits", {150.f, 150.f}, -330.f, 60.f).GetNode();

    // The powers and the buttons keep to a phone's width in the middle of a wider window.
    const auto middle = Page(front, "Middle");

    // The powers, in rows of two, under the pedestal.
    const auto powers = FadeGroup(middle, "Powers");
    // Stretches across the page but takes its height from the offsets: from 410 to 190 units under
    // the pedestal point, which is one row of 220. The shadow and the rows fill this zone, so
    // changing its offsets resizes them along with it.
    RectTransform& zone = powers.GetRect();
    zone.SetAnchors({0.f, PedestalShare}, {1.f, PedestalShare});
    zone.SetOffsets({0.f, -PowersBelowPedestal - PowerRowHeight}, {0.f, -PowersBelowPedestal});
    view._powersGroupCanvas = powers;
    // The negative insets let the shadow reach 12 units past the zone above and below. At the
    // sides, the margin less 12 gives the same overhang past the page's margins.
    view._powersZoneShadow =
        Box(powers, Theme::Ink.WithAlpha(0.408f), Theme::LargeCorner)
            .Fill({.left = Theme::Margin - 12.f, .bottom = -12.f, .right = Theme::Margin - 12.f, .top = -12.f})
            .Named("Shadow");
    const auto rows = Column(powers, PowerRowGap).Align(Anchor::Top).Fill();
    const auto upper = Row(rows, PowerRowGap).Height(PowerRowHeight).Wide().Align(Anchor::Center);
    const auto lower = Row(rows, PowerRowGap).Height(PowerRowHeight).Wide().Align(Anchor::Center).Named("BottomRow");
    view._powersBottomRow = lower.GetNode();
    for (int i = 0; i < MaxPowers; ++i) {
        view._powerGauges[i] = CharacterPowerGauge::Build(i < 2 ? upper : lower);
    }
    // Built on the powers group and not in the column, so the layout of the rows doesn't push it
    // down.
    view._soloGauge = CharacterPowerGauge::Build(powers);
    Place(view._soloGauge->Owner()).At(Anchor::Top);

    const auto bottom = FadeGroup(middle, "Buttons").Dock(Anchor::Bottom, 170.f, 60.f, Theme::Margin);
    view._bottomButtonsGroup = bottom;
    const auto buttons = Row(bottom, 30.f).Fill();
    const auto upgrade = TextButton(buttons, "Upgrade", {}, Tones::Reward, ButtonSize::Large).Grow();
    view._upgradeButtonView = *upgrade.GetNode().Get<UIButtonView>();
    view._upgradeButtonCanvas = upgrade.Add<CanvasGroup>();
    // The button's own label gives way to three alternative groups on its plate: the cost, the
    // video and the maxed caption. Just the cost starts out visible; show one at a time, because
    // all three fill the same area.
    upgrade.label.GetNode().SetActive(false);
    const auto costs = Column(upgrade.plate, 0.f).Fill({.bottom = 14.f}).Named("Currency");
    view._upgradeButtonCurrencyGroup = costs.GetNode();
    view._upgradeButtonLabel = Title(costs, "Upgrade", 50.f).Height(64.f).Wide().Named("UpgradeLabel");
    const auto cost = Amount(costs, "coin", {}, 46.f);
    view._upgradeCostCurrency = cost.icon;
    view._upgradeCostLabel = cost.label;
    const auto video = Row(upgrade.plate, 16.f).Fill({.bottom = 14.f}).Align(Anchor::Center).Named("Video").Hidden();
    Icon(video, "video", 76.f);
    Title(video, "Upgrade", 54.f).HugWidth();
    view._upgradeButtonRvGroup = video.GetNode();
    view._upgradeButtonMaxedGroup = Title(upgrade.plate, "CharacterPowers/cp_ui_power_maxed", 60.f)
                                        .Fill({.bottom = 14.f})
                                        .Named("Maxed")
                                        .Hidden()
                                        .GetNode();

    const auto equip =
        TextButton(buttons, "Equip", "CharacterPowers/cp_ui_button_equip", Tones::Go, ButtonSize::Large).Grow();
    // Only one of the two equip buttons shows at a time, and Enter presses it.
    PressOnEnter(equip);
    view._equipButton = *equip.GetNode().Get<UIButtonView>();
    view._equipButtonCanvas = equip.Add<CanvasGroup>();
    view._equipButtonLabel = equip.label;
    const auto equipSkin =
        TextButton(buttons, "EquipSkin", "CharacterPowers/cp_ui_button_equip", Tones::Go, ButtonSize::Large)
            .Grow()
            .Hidden();
    PressOnEnter(equipSkin);
    view._equipSkinButton = *equipSkin.GetNode().Get<UIButtonView>();
    view._equipSkinButtonCanvas = equipSkin.Add<CanvasGroup>();
    view._equipSkinButtonLabel = equipSkin.label;

    // The outfits panel covers everything else while it is open.
    view._outfitsLayer = Group(content, "OutfitsLayer").Fill().Lift(OverCharacter + 2).GetNode();

    // Celebrations.
    const auto effects = OverPedestal(front, "Effects", {0.f, 0.f}, 0.f, 200.f);
    view._upgradeVFX = Burst(effects, "Upgrade", "particles/spark", Theme::Gold, 40, 900.f);
    // The index is the rarity, so the order matters, and there must be as many colours as the loop
    // has passes. The background burst uses the colour at alpha 0.7 and the foreground burst at
    // full alpha.
    constexpr std::uint32_t RarityColors[] = {0x3E9BFF, 0x4FD167, 0x9B6BFF, 0xFFC233};
    for (int rarity = 0; rarity < 4; ++rarity) {
        view._evolveBackgroundFx[rarity] =
            Burst(effects, "EvolveBack", "particles/glow", Color::Hex(RarityColors[rarity], 0.7f), 24, 500.f);
        view._evolveForegroundFx[rarity] =
            Burst(effects, "EvolveFront", "particles/spark", Color::Hex(RarityColors[rarity]), 50, 1300.f);
    }
    view._evolveTitle =
        Title(OverPedestal(front, "EvolveTitle", {900.f, 160.f}, 0.f, 640.f), "CharacterPowers/cp_ui_evolved", 120.f)
            .Fill()
            .Tint(Theme::Gold)
            .Named("Evolved");
    // Switched off on the label's own node, not on the box around it, so activating _evolveTitle's
    // owner is enough to show it.
    view._evolveTitle->Owner().SetActive(false);
    return root.Wake(view);
}

} // namespace Corvel
