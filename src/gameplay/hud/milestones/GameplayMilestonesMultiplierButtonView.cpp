/*
 * Builds a button that starts hidden, forwards its clicks through the view's own event, and can be
 * scaled in and out or made inert. SetEnabled decides whether it is on screen, SetActive whether
 * it shines. Both also set whether it takes taps, so the later call wins.
 */
#include "gameplay/hud/milestones/GameplayMilestonesMultiplierButtonView.h"

#include "engine/canvas/controls/Button.h"
#include "engine/canvas/effects/ShineEffect.h"
#include "ui/animations/UIScalingAnimation.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/effects/UIShinePlayback.h"
#include "ui/kit/Kit.h"

namespace Corvel {

namespace {

constexpr float ScaleSeconds = 0.3f;
// Longer than the scale-out of 0.3 s, so the node is not switched off in the middle of the
// animation.
constexpr float HideDelay = 0.5f;

} // namespace

Ref<GameplayMilestonesMultiplierButtonView> GameplayMilestonesMultiplierButtonView::Build(Node& parent) {
    const auto button =
        Kit::TextButton(parent, "Multiply", "Hud/Multiply", Kit::Tones::Reward).WithIcon("video").Hidden();
    auto& view = button.Add<GameplayMilestonesMultiplierButtonView>();
    view._button = button;
    view._face = button.plate;
    view._rvIcon = button.icon;
    view._face->Add<ShineEffect>();
    button.GetNode().Get<UIButtonView>()->Click.Subscribe(&view, [&view] { view.Click.Raise(); });

    auto& scaling = button.Add<UIScalingAnimation>();
    scaling.ScaleLoopEnabled = false;
    scaling.ScaleInEnabled = true;
    scaling.ScaleInDuration = ScaleSeconds;
    scaling.ScaleOutEnabled = true;
    scaling.ScaleOutDuration = ScaleSeconds;
    view._scalingAnimation = scaling;
    // Comes last, once the handles and the animation settings are in place, because the button was
    // built hidden.
    view.Owner().SetActive(true);
    return view;
}

void GameplayMilestonesMultiplierButtonView::SetEnabled(bool enabled) {
    // A hide left over from an earlier call would switch off a button that has since been shown
    // again: disabled, then enabled 0.2 s later, it would vanish after another 0.3 s.
    _pendingHide.Kill();
    _button->SetInteractable(enabled);
    if (enabled) {
        Owner().SetActive(true);
        _scalingAnimation->Show();
    } else {
        _scalingAnimation->Hide();
        _pendingHide = DelayCall(HideDelay, [this] { Owner().SetActive(false); });
    }
}

void GameplayMilestonesMultiplierButtonView::SetActive(bool active) const {
    _button->SetInteractable(active);
    if (active) {
        UIShinePlayback::Play(_face, /*reset=*/true);
    } else {
        UIShinePlayback::Stop(_face, /*reset=*/true);
    }
}

} // namespace Corvel
