/*
 * Builds the widget's node tree: a card that takes the taps, the icon group, a fading group with
 * the name, value and gauge, then the stars and the description. Build adds the component to the
 * root first, fills its handles and layout fields as each part is made, and wakes it last, when
 * they are all set. The fills, separators, highlight and bubble are children of one track, whose x
 * runs from 0 at the left end to _gaugeFillMax, so the same numbers can place them all.
 */
#include "characters/widgets/CharacterPowerGauge.h"

#include "engine/scene/Template.h"
#include "ui/animations/ColorAnimations.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr Vector2 Size{500.f, 220.f};
constexpr float IconDisc = 140.f;
constexpr float GaugeHeight = 40.f;
constexpr float GaugeBottom = 34.f;
/// The current value, at the end of the ranks.
constexpr float ValueWidth = 96.f;
constexpr float IconLeft = 24.f;
constexpr Vector2 BubbleSize{120.f, 52.f};
/// The ranks' track lies this far inside the bar.
constexpr float TrackInset = 6.f;
/// The first rank's centre can come this close to the track's start; its bubble must still clear the icon.
constexpr float NearestSegmentCenter = 6.f;
// Works back from the leftmost bubble: 24 + 140 + 6 puts its left edge at 170, half its width puts
// its centre at 230, and taking off the track's inset and the nearest centre, 6 each, starts the
// infos at 218. A change to the icon's or the bubble's size moves the infos along.
constexpr float InfosLeft = IconLeft + IconDisc + 6.f + BubbleSize.x / 2.f - TrackInset - NearestSegmentCenter;
constexpr Color UnlockedFill = Color::Hex(0x4FD167);
constexpr Color UnlockableFill = Color::Hex(0x4FD167, 0.4f);

/// A rectangle that hangs from the left middle of its parent, so that widths and x count from the gauge's start.
RectTransform& FromLeft(Node& node, Vector2 pivot = {0.f, 0.5f}) {
    RectTransform& rect = RectTransform::Of(node);
    // Both anchors sit on one point, so SetSize gives the actual width, not an amount added to the
    // parent's.
    rect.SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
    rect.SetPivot(pivot);
    return rect;
}

} // namespace

Ref<CharacterPowerGauge> CharacterPowerGauge::Build(Node& parent) {
    Draft root(parent, "PowerGauge");
    Place(*root).Size(Size.x, Size.y);
    auto& gauge = root->Add<CharacterPowerGauge>();

    const auto card = Box(root, Theme::Glass, Theme::Corner).Fill().Named("Power");
    gauge._button = AsButton(card).GetNode();

    const auto iconGroup = Group(root, "Icon").Size(IconDisc).At(Anchor::Left, IconLeft, 0.f);
    gauge._iconGroup = iconGroup;
    gauge._evolveGlow = Glow(iconGroup, Color::Hex(0x78FF2D, 0.8f), IconDisc * 1.6f).On(Anchor::Center);
    auto& pulse = gauge._evolveGlow->Owner().Add<UIFadingAnimation>();
    pulse.Alpha = 0.35f;
    pulse.Duration = 0.8f;
    Disc(iconGroup, Color::Hex(0xFFFFFF, 0.95f), IconDisc).On(Anchor::Center);
    gauge._powerIcon = Icon(iconGroup, "bolt", IconDisc * 0.68f).On(Anchor::Center);
    gauge._powerIconTint = Disc(iconGroup, Colors::Clear, IconDisc).On(Anchor::Center).Named("Tint");
    gauge._lockImage = Icon(iconGroup, "lock", 76.f).On(Anchor::Center).Named("Lock");
    gauge._upgradeArrow = Disc(iconGroup, Color::Hex(0x4FD167), 62.f).On(Anchor::TopRight, -6.f, -6.f).Named("Arrow");
    Symbol(*gauge._upgradeArrow, "arrow-up", 40.f).On(Anchor::Center);

    const auto emissions = Group(iconGroup, "IconEmissions").Fill();
    for (int i = 0; i < 3; ++i) {
        gauge._iconEmissions.push_back(
            Frame(emissions, Colors::White, RoundedBox::Round, 6.f).Size(IconDisc).On(Anchor::Center));
    }

    // The name on top; under it the ranks, with the next rank's value in a bubble over them and the current value
    // at their end.
    const float infosWidth = Size.x - InfosLeft - 24.f;
    // Replaces the header's 288. The infos are 500 - 218 - 24 = 258 wide; less 96 for the value
    // and 12 for the insets, 150 is left for the ranks. The 12 is twice TrackInset, so the bar
    // (162) and the value (96) fill the 258 exactly; change them together.
    gauge._gaugeFillMax = infosWidth - ValueWidth - 12.f;
    gauge._powerNameY = 52.f;
    const auto infos = FadeGroup(root, "Infos").Fill({.left = InfosLeft, .right = 24.f});
    gauge._iconInfos = infos;
    gauge._powerName = Title(infos, {}, 44.f).Size(infosWidth, 56.f).On(Anchor::Center, 0.f, 0.f).Named("Name");
    gauge._propertyLabel =
        Title(infos, {}, 36.f).Size(ValueWidth, GaugeHeight).At(Anchor::BottomRight, 0.f, GaugeBottom).Named("Value");
    gauge._propertyLabel->SetRichText(true);
    gauge._propertyLabel->SetAlignment(TextAlign::Right);

    const auto bar = Box(infos, Theme::Ink.WithAlpha(0.6f), RoundedBox::Round)
                         .Size(gauge._gaugeFillMax + 2.f * TrackInset, GaugeHeight)
                         .At(Anchor::BottomLeft, 0.f, GaugeBottom)
                         .Named("Gauge");
    gauge._gaugeObject = bar.GetNode();
    const auto track = Group(bar, "Track").Size(gauge._gaugeFillMax, GaugeHeight - 12.f).On(Anchor::Center);
    const auto unlockable = Box(track, UnlockableFill, RoundedBox::Round).Named("Unlockable");
    // No width at first, so the gauge starts empty; the left pivot keeps the start in place as the
    // fill grows.
    FromLeft(unlockable).SetSize({0.f, GaugeHeight - 12.f});
    gauge._gaugeFillUnlockable = unlockable;
    const auto unlocked = Box(track, UnlockedFill, RoundedBox::Round).Named("Unlocked");
    FromLeft(unlocked).SetSize({0.f, GaugeHeight - 12.f});
    gauge._gaugeFillUnlocked = unlocked;
    const auto separators = Group(track, "Separators").Fill();
    gauge._separatorsContainer = separators;
    const auto highlight = Frame(track, Colors::White, 12.f, 4.f).Named("Highlight");
    // The centred pivot makes x the middle of a segment, while a fill's x is its left end.
    FromLeft(highlight, {0.5f, 0.5f}).SetSize({100.f, GaugeHeight});
    gauge._segmentHighlight = highlight;
    for (int i = 0; i < 2; ++i) {
        // Same size and pivot as the highlight, so that a copy at the highlight's position covers
        // it exactly.
        const auto emission = Frame(track, Colors::White, 12.f, 4.f).Named("RankEmission").Hidden();
        FromLeft(emission, {0.5f, 0.5f}).SetSize({100.f, GaugeHeight});
        gauge._rankEmissions.push_back(emission);
    }
    const auto bubble = FadeGroup(track, "Bubble");
    FromLeft(bubble, {0.5f, 0.f}).SetSize(BubbleSize);
    // The pivot is the bubble's bottom middle, so 20 + 6 above the track's middle leaves a gap of
    // 6 over the bar's top edge.
    RectTransform::Of(bubble).SetAnchoredPosition({0.f, GaugeHeight * 0.5f + 6.f});
    gauge._segmentBubble = bubble.GetNode();
    gauge._segmentBubbleGroup = bubble;
    const auto bubbleFace = Box(bubble, Colors::White, 20.f).Fill();
    gauge._segmentBubbleLabel = Text(bubbleFace, {}, 34.f).Fill(Insets::Sides(8.f, 2.f)).Named("Next");
    gauge._segmentBubbleLabel->SetRichText(true);
    gauge._maxLabel = Title(bar, "CharacterPowers/cp_ui_power_maxed", 34.f).Fill(4.f).Named("Max").Tint(Theme::Gold);

    const auto stars = FadeGroup(root, "Stars").Fill();
    gauge._starsEmissions = stars;
    for (const Vector2 at : {Vector2{-180.f, 80.f}, Vector2{-40.f, 110.f}, Vector2{140.f, 90.f}}) {
        Icon(stars, "particles/spark", 54.f).On(Anchor::Center, at.x, at.y).Tint(Theme::Gold);
    }
    gauge._powersGroupCenter = Group(root, "Center").Size(0.f).On(Anchor::Top, 0.f, 160.f).GetNode();

    const auto description = FadeGroup(root, "Description").Size(Size.x + 40.f, 230.f).On(Anchor::Top, 0.f, 120.f);
    gauge._descriptionBubble = description;
    const auto paper = Box(description, Colors::White, Theme::Corner).Fill();
    gauge._descriptionLabel = Paragraph(paper, {}, 38.f).Fill(Insets::Sides(28.f, 18.f)).Named("About");
    // Starts closed, in step with _visibleDescription being false.
    description.GetNode().SetActive(false);
    return root.Wake(gauge);
}

} // namespace Corvel
