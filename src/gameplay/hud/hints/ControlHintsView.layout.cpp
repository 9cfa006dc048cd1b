#include "gameplay/hud/hints/ControlHintsView.h"

#include "engine/canvas/Anchor.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasMesh.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Template.h"
#include "ui/animations/MotionAnimations.h"
#include "ui/kit/Kit.h"
#include "ui/layout/BannerFitters.h"

namespace Corvel {

using namespace Kit;

namespace {

/// From the bottom of the screen to a hint's middle: below the player, and above the banners that stand over the
/// minimap (a mission done, a skin won), which come in the same first seconds.
constexpr float HintY = 660.f;
constexpr float HandTravel = 70.f;

Widget<CanvasGroup> HintPlate(Node& parent, std::string name, float width, float height) {
    const auto hint = FadeGroup(parent, std::move(name)).Size(width, height).On(Anchor::Bottom, 0.f, HintY).Hidden();
    Panel(hint).Fill();
    return hint;
}

Widget<CanvasGroup> SteeringHint(Node& parent) {
    const auto hint = HintPlate(parent, "SteeringHint", 960.f, 270.f);
    // The groove that the finger sways along, with a way to go at either end.
    const auto track = Box(hint, Theme::Groove, RoundedBox::Round).Size(210.f, 60.f).On(Anchor::Left, 145.f, 50.f);
    Symbol(track, "chevron-left", 40.f).On(Anchor::Left, 28.f).Tint(Theme::SoftInk);
    Symbol(track, "chevron-right", 40.f).On(Anchor::Right, -28.f).Tint(Theme::SoftInk);
    auto& sway =
        Icon(track, "hand", 140.f).On(Anchor::Center, 12.f - HandTravel / 2.f, -60.f).Add<UIFloatingAnimation>();
    sway.Offset = HandTravel;
    sway.Duration = 0.7f;
    sway.UseAnchoredPos = true;
    // The goal stands clear of the sentence above it, whose Nastaliq strokes hang far under their line and rise far
    // over the goal's, set larger than the others' letters.
    Text(hint, "Hud/Hint/Steer", 54.f).Size(650.f, 80.f).At(Anchor::TopRight, 40.f, 22.f);
    // Even lines, so that a long language leaves no word alone under the first sentence.
    Paragraph(hint, "Hud/Hint/Goal", 40.f).Size(650.f, 120.f).At(Anchor::TopRight, 40.f, 136.f)->SetBalancedLines(true);
    return hint;
}

Widget<CanvasGroup> BoostHint(Node& parent) {
    const auto hint = HintPlate(parent, "BoostHint", 800.f, 170.f);
    Icon(hint, "rocket", 104.f).On(Anchor::Left, 90.f, 6.f);
    Text(hint, "Hud/Hint/Boost", 48.f).Size(600.f, 66.f).At(Anchor::TopRight, 36.f, 20.f);
    Note(hint, "Hud/Hint/BoostCost").Size(600.f, 52.f).At(Anchor::TopRight, 36.f, 84.f);
    return hint;
}

} // namespace

Ref<ControlHintsView> ControlHintsView::Build(Node& parent) {
    Draft root(parent, "Hints");
    auto& view = Place(root).Fill().Add<ControlHintsView>();
    // Above the map, which rises over the advertisement banner while one shows.
    root->Add<BannerHeightAdjuster>();
    view._steering = SteeringHint(root);
    view._boost = BoostHint(root);
    return root.Wake(view);
}

} // namespace Corvel
