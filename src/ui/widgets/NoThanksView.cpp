/*
 * Runs the decline link of an offer: hidden during a delay, then tappable and faded in, then faded
 * out and locked. The wait hangs on the main token source, so hiding the link also ends a showing
 * that is still waiting.
 */
#include "ui/widgets/NoThanksView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "ui/components/UIFeedback.h"
#include "ui/widgets/UnifyingNoThanksConfig.h"

namespace Corvel {

namespace {

constexpr float FadeOutSeconds = 0.25f;

} // namespace

float NoThanksView::NoThanksDelay() const {
    // With the default values, the shared configuration gives 0.5 seconds and the view's own field
    // 2.
    return UseUnifiedDelay ? FeatureManager::Configuration().UnifyingNoThanks.Config().NoThanksDelay : DelaySeconds;
}

Task<> NoThanksView::ShowWithDelay(float delay) {
    const CancellationToken token = InitMainTokenSource();
    _fade.Kill();
    _noThanksButton->SetAlpha(0.f);
    co_await Delay(delay, token);
    SetInteractive(true);
    FadeTo(1.f, FadeDuration);
}

void NoThanksView::DisableButtons() {
    // Comes first, or a delay still running would unlock and show the link again afterwards.
    ClearMainTokenSource();
    FadeTo(0.f, FadeOutSeconds);
    SetInteractive(false);
}

void NoThanksView::OnNoThanksPressed() {
    if (PlayFeedbacks) {
        UIFeedback::Play(HapticGroups::UiDefaultClick, "Tap");
    }
    // Locked before the event, so that a second tap cannot raise it again.
    SetInteractive(false);
    Click.Raise();
}

void NoThanksView::SetInteractive(bool isInteractive) const {
    _backgroundButton->SetInteractable(isInteractive);
    _noThanksButton->SetInteractable(isInteractive);
}

void NoThanksView::FadeTo(float alpha, float seconds) {
    _fade.Kill();
    _fade = Tween::Fade(*_noThanksButton, alpha, seconds).Unscaled();
}

} // namespace Corvel
