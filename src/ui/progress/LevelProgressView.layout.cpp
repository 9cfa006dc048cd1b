/*
 * Builds the node tree of the plain bar and hands the view the parts it works with. The track, the
 * clipped fill, the best mark, the percentage and the balloon hang under one content group, so
 * SetRect can move them together. Waking comes last, because it hides the bar and needs the canvas
 * and balloon handles for that.
 */
#include "ui/progress/LevelProgressView.h"

#include "engine/scene/Template.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"
#include "ui/texts/PercentageTextView.h"

namespace Corvel {

using namespace Kit;

Ref<LevelProgressView> LevelProgressView::Build(Node& parent) {
    Draft root(parent, "LevelProgress");
    auto& view = Place(root).Dock(Anchor::Top, 0.f).Lift(UISortingOrder::ScreensOverlay).Add<LevelProgressView>();
    view._canvas = root->Get<Canvas>();

    const auto bar = Group(root, "Content").Size(MaxFillWidth, 48.f).At(Anchor::Top);
    view._content = bar;
    Box(bar, Theme::Glass, RoundedBox::Round).Fill(-6.f);

    // The window keeps a short fill inside the track's round end.
    const auto fill = Group(Group(bar, "Window").Clip(24.f), "Fill").Size(0.f, 48.f).At(Anchor::Left);
    // With the pivot at the left end, a new width moves the right end alone, and PostFillPosition
    // relies on this.
    fill.GetRect().SetPivot(AnchorPoint(Anchor::Left));
    fill.GetRect().SetAnchoredPosition({});
    view._fillRect = fill;
    // The layers start 48 to the left of the fill, which leaves room for their rounding: at 1% the
    // fill is 8.68 wide and this layer 56.68. The window clips what sticks out.
    view._fillBackImage = Box(fill, BackColor, RoundedBox::Round).Fill({.left = -48.f});
    view._fillTopImage = Box(fill, TopColor, RoundedBox::Round).Fill({.left = -48.f, .bottom = 7.f});
    view._fillOverlayImage = Box(fill, OverlayColor, RoundedBox::Round).Fill({-48.f, 29.f, 18.f, 7.f});

    const auto best =
        Box(bar, Colors::White, RoundedBox::Round).Named("Best").Size(8.f, 60.f).On(Anchor::Left).Hidden();
    Icon(best, "crown", 52.f).On(Anchor::Top, 0.f, 22.f);
    view._bestIndicator = best;

    view._percentageText = Title(bar, {}, 60.f)
                               .Named("Percent")
                               .Size(200.f, 72.f)
                               .On(Anchor::BottomLeft, 0.f, -50.f)
                               .Add<PercentageTextView>();

    const auto balloon = Disc(bar, Colors::White, 104.f).Named("BonusBalloon").On(Anchor::Right, 16.f);
    Icon(balloon, "star", 80.f);
    view._bonusGameBalloon = balloon;
    view._bonusGameBalloonCheck =
        Symbol(balloon, "check", 60.f).On(Anchor::BottomRight, -14.f, 14.f).Tint(Tones::Go.face);

    // These calls use the content, fill and percentage handles, so they must follow the lines that
    // set them.
    view.SetRect(LevelProgressViewType::Gameplay);
    view.SetValue(0.f);
    return root.Wake(view);
}

} // namespace Corvel
