/*
 * Builds the day-prize panel's node tree and stores in the view's handles the parts that change
 * later. Build stacks an arrow lane over a card, lets BuildDecor fill the card's backmost layer,
 * then lays the prize, the day's words with their bar, the claim button and the check over it in
 * one row. No day is read here, so SetData has to follow before the panel shows anything of one.
 * Build order matters, since later siblings draw over earlier ones.
 */
#include "meta/missions/weekly/MissionsPrizePanelView.h"

#include "engine/canvas/effects/ShineEffect.h"
#include "engine/scene/Template.h"
#include "meta/missions/daily/MissionsV2RewardView.h"
#include "ui/effects/UIGradient.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float PanelHeight = 250.f;
constexpr float ArrowHeight = 36.f;
constexpr float RewardSize = 190.f;
constexpr std::string_view Spiral = "missions/panel-spiral";
// A tile is two wave periods of 192 wide, so neighbours join without a seam; four of them make a
// strip of 1536.
constexpr Vector2 WaveTile{384.f, 64.f};
constexpr int WaveTiles = 4;

// One decoration, with its offset from an anchor. Offsets run inward from the anchored edges, so a
// negative one pushes the art out past the panel.
struct Spot {
    std::string_view art;
    float size;
    Anchor anchor;
    float x;
    float y;
};

// Both overhang the panel and are cut by the clip in BuildDecor. The first sits 30 past the right
// edge and 90 past the top, which leaves at most 230 by 170 of its 260 square.
constexpr Spot Splashes[] = {{"particles/splat", 260.f, Anchor::TopRight, -30.f, -90.f},
                             {"particles/splat", 170.f, Anchor::BottomLeft, 300.f, -70.f}};
constexpr Spot Dots[] = {{"particles/dot", 34.f, Anchor::TopLeft, 250.f, 26.f},
                         {"particles/dot", 22.f, Anchor::BottomRight, 230.f, 34.f},
                         {"particles/dot", 28.f, Anchor::Top, 120.f, 18.f}};
constexpr Spot Sparkles[] = {{"particles/star", 44.f, Anchor::TopLeft, 40.f, 24.f},
                             {"particles/star", 30.f, Anchor::BottomLeft, 200.f, 30.f},
                             {"particles/star", 38.f, Anchor::TopRight, 250.f, 40.f},
                             {"particles/star", 26.f, Anchor::BottomRight, 60.f, 26.f}};

Widget<Image> Decoration(Node& parent, const Spot& spot) {
    return Icon(parent, spot.art, spot.size).At(spot.anchor, spot.x, spot.y);
}

} // namespace

Ref<MissionsPrizePanelView> MissionsPrizePanelView::Build(Node& parent) {
    auto slot = Column(parent, 0.f).Named("DayPrize").Height(PanelHeight + ArrowHeight).Wide();
    // The view sits on the slot and not on the card, so that it spans the arrow lane as well: 250
    // + 36 = 286 high.
    auto& view = slot.Add<MissionsPrizePanelView>();

    // The arrow under the strip, on the panel's top edge. It hangs from the lane's left end, since its shrinking
    // near either end goes by its distance from there.
    const auto lane = Group(slot, "ArrowLane").Height(ArrowHeight).Wide();
    const auto arrowImage = Symbol(lane, "arrow-up", 56.f).Named("Arrow").On(Anchor::Left);
    view._arrowImage = arrowImage;
    auto& arrow = arrowImage.GetNode().Add<MissionsPrizePanelArrowView>();
    // Set directly, as the arrow's friend declaration allows. Its target is left for SetTarget;
    // the screen's Build hands the arrow to the day strip.
    arrow._rect = arrowImage.GetRect();
    arrow._parentRect = lane.GetRect();
    view._arrow = arrow;

    auto panel = Card(slot, Tones::Special).Named("Panel").Height(PanelHeight).Wide();
    view._panel = &panel.GetNode();
    view._background = panel.GetNode().Get<Kit::Plate>();
    // Has to come before the row, or the decor would cover the contents.
    view.BuildDecor(panel);
    const auto row = Row(panel, 28.f).Fill().Pad(Insets::Sides(30.f, 20.f)).Align(Anchor::Left);
    const auto well = Group(row, "Prize").Size(RewardSize);
    // 190 * 1.3 = 247, so the glow shows as a rim around the 190 disc built over it.
    view._glow = Glow(well, Colors::White, RewardSize * 1.3f).On(Anchor::Center);
    // The idle effects that turn about the prize, behind it.
    const auto spiral = Icon(well, Spiral, RewardSize * 1.75f).Named("Spiral").On(Anchor::Center);
    spiral->SetColor(Colors::White.WithAlpha(0.45f));
    view._idleSpiral = spiral;
    // A child of the first spiral, so whatever turn that one makes carries this one along, on top
    // of any turn of its own.
    const auto inner = Icon(spiral, Spiral, RewardSize * 1.15f).Named("Inner").On(Anchor::Center);
    inner->SetColor(Colors::White.WithAlpha(0.35f));
    view._idleSpiralInternal = inner;
    const auto diamond = Icon(well, "gem", RewardSize * 1.45f).Named("Diamond").On(Anchor::Center);
    diamond->SetColor(Colors::White.WithAlpha(0.4f));
    view._idleDiamond = diamond;
    const auto disc = Disc(well, Colors::White.WithAlpha(0.85f), RewardSize).On(Anchor::Center);
    // RewardTransform() returns this rect: the screen gives it to the mission list as the flying
    // cards' goal, and to ClaimDay.
    view._rewardRect = disc.GetRect();
    view._rewardView = MissionsV2RewardView::Build(disc, 150.f);
    Place(view._rewardView->Owner()).On(Anchor::Center);
    // The day's words wrap over lines whose hanging letters keep clear of the bar under them.
    const auto details = Column(row, Theme::Gap).Grow().Align(Anchor::Left);
    view._title = Title(details, {}, 44.f).Align(Anchor::Left);
    view._title->SetWrapping(true);
    view._title->SetBalancedLines(true);
    view._completeTitle = Title(details, {}, 48.f).Named("CompleteTitle").Align(Anchor::Left);
    view._completeTitle->SetWrapping(true);
    const auto meter = Bar(details, Tones::Reward, Ground::Panel, 56.f);
    view._progress = meter.GetNode();
    view._progressFill = meter.fill;
    view._progressText = meter.label;
    const auto claim = TextButton(row, "ClaimDay", "Missions/Claim", Tones::Reward, ButtonSize::Small);
    view._claimButton = claim->Owner().Get<UIButtonView>();
    view._claimPlate = claim.plate.GetNode().Get<Kit::Plate>();
    view._claimBubble = Badge(claim).GetNode();
    view._claimedMark = Symbol(row, "check", 110.f).Named("Claimed").GetNode();
    return view;
}

void MissionsPrizePanelView::BuildDecor(Node& panel) {
    // Under the contents, and inside the panel's rounded face.
    const auto decor = Group(panel, "Decor").Fill().Clip(Theme::Corner);
    const auto background = Box(decor, Colors::White, 0.f).Named("Background").Fill();
    _backgroundImage = background;
    _backgroundGradient = background.Add<UIGradient>(Colors::White, Colors::White);
    // Despite the handle's name, the shine lies on the panel's whole background and not on the
    // claim button.
    _claimShiny = background.Add<ShineEffect>();
    const auto pattern = Icon(decor, {}, 0.f).Named("Pattern").Fill();
    _pattern = pattern;
    // Splashes and dots are kept one by one, because a theme changes each of them.
    for (const Spot& spot : Splashes) {
        _splashes.emplace_back(Decoration(decor, spot));
    }
    for (const Spot& spot : Dots) {
        _dots.emplace_back(Decoration(decor, spot));
    }
    const auto waves = Group(decor, "Waves").Size(WaveTile.x * WaveTiles, WaveTile.y).At(Anchor::BottomLeft);
    for (int tile = 0; tile < WaveTiles; ++tile) {
        // The strip starts one period left of its group: tiles stand at -192, 192, 576 and 960.
        // The group can thus shift right by up to 192 without baring its left end.
        const float x = static_cast<float>(tile) * WaveTile.x - WavesWrap;
        const auto wave = Icon(waves, "missions/panel-waves", 0.f).Size(WaveTile.x, WaveTile.y).At(Anchor::Left, x);
        wave->SetColor(Colors::White.WithAlpha(0.22f));
    }
    _idleWaves = waves.GetRect();
    // Only the group is kept: the stars hold their white and are reached together.
    const auto sparkles = Group(decor, "Sparkles").Fill();
    for (const Spot& spot : Sparkles) {
        Decoration(sparkles, spot)->SetColor(Colors::White.WithAlpha(0.85f));
    }
    _idleSparkles = sparkles;
}

} // namespace Corvel
