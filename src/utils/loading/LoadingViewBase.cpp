/*
 * Moves a loading view's coverage between 0 and 1 with a single tween that Show and Hide share.
 * Every step goes through the virtual ApplyCoverage, so a subclass changes the look but not the
 * timing.
 */
#include "utils/loading/LoadingViewBase.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace Corvel {

namespace {

constexpr float LeastDuration = 0.001f;

} // namespace

void LoadingViewBase::Show(Action onShowComplete, float duration) {
    Owner().SetActive(true);
    Owner().SetAsLastSibling();
    GetCanvasGroup().SetInteractable(true);
    GetCanvasGroup().SetBlocksRaycasts(true);
    ApplyCoverage(_coverage);
    RunTo(1.f, _in, duration, std::move(onShowComplete));
}

void LoadingViewBase::Hide(Action onHideComplete, float duration) {
    RunTo(0.f, _out, duration, [this, onHideComplete = std::move(onHideComplete)] {
        OnHide();
        onHideComplete();
    });
}

CanvasGroup& LoadingViewBase::GetCanvasGroup() const {
    return Owner().GetOrAdd<CanvasGroup>();
}

void LoadingViewBase::ApplyCoverage(float coverage) {
    GetCanvasGroup().SetAlpha(coverage);
}

// Runs when a hide has completed, before the caller's callback, so the view keeps blocking input
// while it fades out.
void LoadingViewBase::OnHide() {
    Owner().SetActive(false);
    GetCanvasGroup().SetInteractable(false);
    GetCanvasGroup().SetBlocksRaycasts(false);
}

void LoadingViewBase::RunTo(float coverage, Transition transition, float duration, Action onComplete) {
    // A duration of 0 picks the direction's own time, while 0.5 is used as given.
    const float seconds = std::abs(duration) <= LeastDuration ? transition.Seconds : duration;
    const auto apply = [this](float value) {
        _coverage = value;
        ApplyCoverage(value);
    };
    _tween.Kill();
    // Starts from the coverage reached so far: a Hide called at 0.4 runs from 0.4 to 0 without a
    // jump.
    _tween = Tween::Value(this, _coverage, coverage, seconds, apply)
                 .Ease(transition.Easing)
                 .Unscaled()
                 .OnComplete(this, std::move(onComplete));
}

} // namespace Corvel
