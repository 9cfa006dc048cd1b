/*
 * Turns a design into a style and builds the bar's nodes from it. A groove carries the track and a
 * clipped window, in which two fills grow from the left. The best mark, prizes, end burst and
 * percentage hang on the bar itself, outside the clipping. Build stores the style first, because
 * both the layout and the later size calculations read it, and draws zero before it wakes the
 * view.
 */
#include "gameplay/hud/milestones/bar/GameplayMilestonesLevelProgressView.h"

#include "engine/canvas/Anchor.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasMesh.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "gameplay/hud/HudEffects.h"
#include "gameplay/hud/milestones/bar/GameplayRadialProgressBar.h"
#include "gameplay/territory/zonemanager/BotSpawnSearch.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"
#include "ui/playerhud/NameTagClearance.h"
#include "ui/progress/ProgressDividerView.h"
#include "ui/texts/PercentageTextView.h"

namespace Corvel {

using namespace Kit;

namespace {

// Fields that a design leaves out keep the defaults from Style. Ranking, for example, is 36 high
// but still 868 wide.
GameplayMilestonesLevelProgressView::Style StyleOf(LevelProgressDesign design) {
    switch (design) {
    case LevelProgressDesign::Improved:
        return {.Height = 44.f,
                .Track = Theme::Dimming,
                .Icon = {.Size = 76.f, .HasGlow = true, .CustomBonusIconEnabled = true},
                .UseDoubleFill = true,
                .UseStagedMilestoneReach = true,
                .PlayReachOnLevelEnd = true,
                .UseCustomShowAnimation = true};
    case LevelProgressDesign::Light:
    case LevelProgressDesign::LightWide:
        // The two light designs differ in this width and in nothing else.
        return {.InlayWidth = design == LevelProgressDesign::Light ? 660.f : 920.f,
                .Height = 26.f,
                .Track = Theme::Shadow,
                .Rim = Colors::White,
                .Icon = {.Size = 62.f, .TintIconOnReach = true, .UseAlternativeReachAnimation = true},
                .UseCustomShowAnimation = true};
    case LevelProgressDesign::Reskin:
        return {.Track = Tones::Night.face,
                .Rim = Colors::White,
                .Icon = {.Size = 78.f, .HasGlow = true},
                .HasRadialBar = true};
    case LevelProgressDesign::Ranking:
        return {.Height = 36.f, .Track = Theme::Shadow, .Icon = {.Size = 72.f}};
    // Any design without a case of its own gets this look.
    default:
        return {.Track = Theme::Tray, .Rim = Theme::Ink, .Icon = {.Size = 76.f, .HasLine = true}};
    }
}

/// Its width is its value.
Widget<> GrowingPart(Node& window, std::string name, float height) {
    auto part = Group(window, std::move(name)).Size(0.f, height).At(Anchor::Left);
    // With the pivot on the left edge, a change of width moves the right end alone. A centred
    // pivot would let the fill grow both ways.
    part.GetRect().SetPivot(AnchorPoint(Anchor::Left));
    part.GetRect().SetAnchoredPosition({});
    return part;
}

} // namespace

Ref<GameplayMilestonesLevelProgressView> GameplayMilestonesLevelProgressView::Build(Node& parent,
                                                                                    LevelProgressDesign design) {
    Draft root(parent, "MilestoneBar");
    auto& view = Place(root)
                     .Dock(Anchor::Top, 0.f)
                     .Lift(UISortingOrder::ScreensOverlay)
                     .Add<GameplayMilestonesLevelProgressView>();
    // A reference to the view's own copy, so the nodes are built with the same numbers that
    // FillSize uses later.
    const Style& style = view._style = StyleOf(design);
    view._canvas = root->Get<Canvas>();

    const auto bar = Group(root, "Bar").Size(style.InlayWidth, style.Height).On(Anchor::Center);
    view._bar = bar;
    // The bar begins a little before zero, so that its paint shows beside the first prize from the start.
    const float headStart = design == LevelProgressDesign::Improved ? style.Height : 0.f;
    // Improved starts 44 units to the left of the bar. The Scale group below is moved back by the
    // same 44, so zero still lies on the bar's left end, in line with the prizes.
    const auto groove = Group(bar, "Groove").Fill({.left = -headStart});
    // Along the top edge, where the tags of players near it pass: the bar, its prizes and its figure stay readable.
    Box(groove, style.Track, RoundedBox::Round).Fill(-7.f).GetNode().Add<NameTagClearance>();
    if (style.Rim != Colors::Clear) {
        Frame(groove, style.Rim, RoundedBox::Round, 6.f).Fill(-9.f).GetNode().Add<NameTagClearance>();
    }

    // The fills reach out of the window's left end, so that a short one keeps its round tip.
    const auto window = Group(Group(groove, "Window").Clip(style.Height / 2.f), "Scale").Fill({.left = headStart});
    // In most designs an empty fill's paint, 48 wide by default, lies wholly left of the window.
    // In Improved it is 88 wide and the window opens 44 before zero, so half of it shows even at
    // zero.
    const Insets overhang{.left = -style.Height - headStart};
    auto lead = GrowingPart(window, "LeadFill", style.Height);
    Box(lead, Colors::White, RoundedBox::Round).Fill(overhang);
    // The pale fill is switched off rather than left out, because the value methods write its
    // width in every design.
    lead.GetNode().SetActive(style.UseDoubleFill);
    view._leadFillRect = lead;
    const auto fill = GrowingPart(window, "Fill", style.Height);
    view._fillRect = fill;
    const PlateStyle paint{.radius = style.Height / 2.f, .lip = style.Height / 7.f, .hasShadow = false};
    view._fillImage = Make<Plate>(fill, "Paint", Tones::Danger, paint).Fill(overhang);
    view._glow = ProgressDividerView::Build(fill);
    // Fully clear until a prize is reached. PlayPrizeReached then fades it out from 0.7.
    view._pulse = Box(groove, Colors::White.WithAlpha(0.f), RoundedBox::Round).Fill(-7.f);

    // Anchored to the bar's left end, so SetBest can use a fill width as its x. It stays hidden
    // until SetBest gets a percentage within the visible range.
    const auto best = Box(bar, Colors::White, RoundedBox::Round)
                          .Named("Best")
                          .Size(6.f, style.Height + 14.f)
                          .On(Anchor::Left)
                          .Hidden();
    Title(best, "Hud/Best", 36.f).Size(130.f, 44.f).On(Anchor::Top, 0.f, 36.f).GetNode().Add<NameTagClearance>();
    view._bestIndicator = best;
    view._prizesContainer = Group(bar, "Prizes");
    // An empty group at the right end, where the value 1 lies, gives the burst its place.
    view._barFullBurst = HudEffects::Sparks(Group(bar, "End").Size(0.f).On(Anchor::Right), Theme::Gold, 260.f, 20);
    view._percentageTextView =
        Title(bar, {}, 62.f).Named("Percent").Size(230.f, 76.f).On(Anchor::Left, 0.f, -80.f).Add<PercentageTextView>();
    view._percentageTextView->Owner().Add<NameTagClearance>();

    // Other designs keep a null handle, which the methods that use the ring check for, directly or
    // through IsRadial. The ring starts hidden until UpdateRadialProgressBarState chooses between
    // it and the bar.
    if (style.HasRadialBar) {
        view._radialProgressBar = GameplayRadialProgressBar::Build(root);
        Place(view._radialProgressBar->Owner()).On(Anchor::Right, -150.f, -50.f).Hidden();
        view._radialProgressBar->Owner().Add<NameTagClearance>();
    }
    // Needs both fills, the percentage and any ring to exist already, so it comes after all of
    // them. No prizes are set yet, and the ring's range copes with an empty list.
    view.SetValue(0.f);
    return root.Wake(view);
}

} // namespace Corvel
