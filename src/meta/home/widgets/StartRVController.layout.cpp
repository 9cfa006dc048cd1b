/*
 * Builds both arrangements of the offer, a wide button and a square one, and wires their clicks to
 * the same handler. Both start hidden, and the view keeps the handles it needs to show, hide and
 * move them later.
 */
#include "meta/home/widgets/StartRVController.h"

#include "economy/display/RewardView.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/math/Vector.h"
#include "ui/animations/UIScalingAnimation.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

// Gives both offers the same timing: 0.3 seconds to scale in, 0.2 to scale out.
UIScalingAnimation& Animate(Node& offer) {
    auto& animation = offer.Add<UIScalingAnimation>();
    animation.ScaleFactor = Vector3(1.04f);
    animation.ScaleInEnabled = true;
    animation.ScaleInDuration = 0.3f;
    animation.ScaleOutEnabled = true;
    animation.ScaleOutDuration = 0.2f;
    return animation;
}

} // namespace

Ref<StartRVController> StartRVController::Build(Node& parent) {
    auto& view = Group(parent, "Offers").Add<StartRVController>();
    // Takes the view by reference, which is enough because the lambda is used only within this
    // call; the subscription itself holds the view's address.
    const auto connect = [&view](const PlateButton& button) {
        const Handle<UIButtonView> press = button;
        press->SetRvLook({.RecolorGraphics = {button.icon, button.label}});
        press->Click.Subscribe(&view, &StartRVController::UseStartBiggerRv);
    };

    const auto wide = Group(view.Owner(), "Offer").Size(440.f, 112.f).On(Anchor::Bottom, 0.f, 562.f).Hidden();
    connect(
        TextButton(wide, "StartBigger", "Home/StartBigger", Tones::Reward, ButtonSize::Small).WithIcon("video").Fill());
    view._startBigger = Animate(wide);

    // Starts at the default place. ApplyChapterOfferPosition moves it when the offer is enabled or
    // the layout changes.
    const auto square = Group(view.Owner(), "ChapterOffer")
                            .Size(170.f)
                            .On(Anchor::BottomRight, DefaultChapterX5Position, DefaultChapterX5Height)
                            .Lift(UISortingOrder::MainScreens + 2)
                            .Hidden();
    connect(IconButton(square, "StartBigger", "video", Tones::Reward, 170.f).On(Anchor::Center));
    Tag(square, Literal("x5")).On(Anchor::Bottom);
    // The view takes three handles from this one node: the animation to show and hide it, the
    // rectangle to move it, and the canvas to switch its sorting override.
    view._startBiggerChapter = Animate(square);
    view._startBiggerChapterTransform = square;
    view._startBiggerChapterCanvas = square;
    return view;
}

} // namespace Corvel
