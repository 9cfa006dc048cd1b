/*
 * Builds the node tree of the two-sided race bar and stores handles to its parts in the view. One
 * lambda lays out both sides, so ours and theirs differ only in name, anchor and offset, and each
 * fills its own Side. The logo group is added after them, in the middle of the root. Wake is
 * called last, when the view's handles are set.
 */
#include "meta/events/teambattle/arena/views/TeamBattleProgressViewV2.h"

#include "engine/canvas/Image.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/kit/Kit.h"
#include "ui/kit/parts/Plate.h"
#include "ui/progress/ProgressBubblesView.h"
#include "ui/progress/ProgressDividerView.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float Width = 1000.f;
constexpr float Height = 190.f;
constexpr float BarWidth = 360.f;
constexpr float BarHeight = 70.f;
constexpr float LogoSize = 150.f;
/// The coloured part stands this far inside the track.
constexpr float FillInset = 6.f;
// 70 less an inset of 6 above and below leaves 58.
constexpr float FillHeight = BarHeight - 2.f * FillInset;
constexpr float LogoGlowSize = LogoSize * 1.7f;
constexpr Vector2 LogoDividerSize{10.f, LogoSize * 0.8f};

} // namespace

Ref<TeamBattleProgressViewV2> TeamBattleProgressViewV2::Build(Node& parent) {
    Draft root(parent, "TeamProgress");
    Place(*root).Size(Width, Height).At(Anchor::Top, 0.f, 40.f);
    auto& view = root->Add<TeamBattleProgressViewV2>();
    view._container = root->Get<RectTransform>();

    const auto side = [&root](Side& side, std::string name, Anchor anchor, float x) {
        // Each group is 420 wide, so the two take 840 of the root's 1000 and leave a gap of 160
        // for the logo of 150.
        const auto group = Group(*root, std::move(name)).Size(BarWidth + 60.f, Height).At(anchor, x, 0.f);
        const auto bar =
            Bar(group, Tone::From(Colors::White), Ground::Color, BarHeight).Width(BarWidth).At(Anchor::Top, 0.f, 10.f);
        // The fill is a part that grows inside a rounded window, so that its bubbles and the light at its end go
        // only as far as the team has come.
        Node& kitFill = bar.fill->Owner();
        const auto window = Group(bar.GetNode(), "Window").Fill(FillInset).Clip(FillHeight / 2.f);
        // The window takes the kit fill's place in the order, so that the siblings which followed
        // that fill still follow the window.
        window.GetNode().SetSiblingIndex(kitFill.SiblingIndex());
        kitFill.SetActive(false);
        const auto grow = Group(window, "Fill").Size(0.f, FillHeight).At(Anchor::Left);
        // With the pivot on the left edge, a change of width moves only the right end. The
        // position is zeroed after the pivot is set, which puts that edge on the window's left
        // side.
        grow.GetRect().SetPivot(AnchorPoint(Anchor::Left));
        grow.GetRect().SetAnchoredPosition({});
        side.FillRect = grow.GetRect();
        // 360 less 6 at each end: a full side is 348 wide.
        side.FullWidth = BarWidth - 2.f * FillInset;
        const PlateStyle paint{.radius = RoundedBox::Round, .lip = 0.f, .hasShadow = false};
        // The paint starts 58 to the left of the growing part, so its rounded left end stays
        // outside the window and only the right end shows round. At width 0 it lies wholly
        // outside.
        side.Fill = Make<Plate>(grow, "Paint", Tone::From(Colors::White), paint).Fill({.left = -FillHeight});
        side.Bubbles = ProgressBubblesView::Build(grow);
        side.Divider = ProgressDividerView::Build(grow);
        side.Percent = bar.label;
        side.Circle = Disc(group, Colors::White, 64.f).At(Anchor::Top, -BarWidth / 2.f - 10.f, 13.f);
        const auto count = Amount(group, "person", Literal("0"), Theme::BodyText).At(Anchor::Top, 0.f, 100.f);
        side.Count = count.label;
        side.CountIcon = count.icon->Owner();
    };
    side(view._ours, "Ours", Anchor::TopLeft, 0.f);
    side(view._theirs, "Theirs", Anchor::TopRight, 0.f);

    const auto logo = Group(*root, "Logo").Size(LogoSize).At(Anchor::Top, 0.f, 0.f);
    view._logo = logo->Owner();
    view._logoGlow = Glow(logo, Theme::Gold.WithAlpha(0.6f), LogoGlowSize).On(Anchor::Center)->Owner();
    const auto ring = Ring(logo, LogoSize, Tones::Reward, Ground::Color).Fill();
    view._logoFill = ring.fill;
    view._logoDivider = Box(logo, Colors::White, RoundedBox::Round)
                            .Named("Divider")
                            .Size(LogoDividerSize.x, LogoDividerSize.y)
                            .On(Anchor::Center)
                            .Hidden()
                            .GetRect();
    view._logoCrown = Icon(logo, "crown", LogoSize * 0.6f).On(Anchor::Center).GetRect();
    return root.Wake(view);
}

} // namespace Corvel
