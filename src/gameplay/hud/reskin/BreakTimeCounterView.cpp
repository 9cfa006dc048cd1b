/*
 * Shows a panel with the time left until a break, driven by the timer service's ticks while the
 * component is enabled. Each tick updates the clock and plays a sound, and a cancellation hides
 * the panel at once. Separately, the collect-to-win display's visibility moves the whole view up
 * or down.
 */
#include "gameplay/hud/reskin/BreakTimeCounterView.h"

#include "appservices/audio/AudioManager.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "meta/events/collecttowin/CollectToWinHudView.h"
#include "sdk/ads/BreaktimeTimerController.h"
#include "ui/kit/Kit.h"

namespace Corvel {

namespace {

constexpr float PanelYAlt = -170.f;
constexpr float StepAsideSeconds = 0.15f;

} // namespace

Ref<BreakTimeCounterView> BreakTimeCounterView::Build(Node& parent, CollectToWinHudView& collectToWin) {
    Draft root(parent, "BreakTimeCounter");
    auto& view = Kit::Place(root).Fill().Add<BreakTimeCounterView>();
    // The panel is built before Wake, since OnEnable hides it straight away.
    view._panel.Build(root, Kit::Tones::Night.face);
    collectToWin.OnShowChange.Subscribe(&view, &BreakTimeCounterView::CollectToWinChange);
    return root.Wake(view);
}

void BreakTimeCounterView::OnEnable() {
    // Nothing is shown until a tick arrives, so a panel left over from an earlier enable does not
    // reappear with an old time.
    Hide(/*instantly=*/true);
    if (const auto& timer = _timer.TryGet()) {
        timer->ClockBreakTimeTick.Subscribe(this, &BreakTimeCounterView::RefreshClock);
        timer->BreakTimeCanceled.Subscribe(this, &BreakTimeCounterView::OnBreakTimeCanceled);
    }
}

void BreakTimeCounterView::OnDisable() {
    if (const auto& timer = _timer.TryGet()) {
        timer->ClockBreakTimeTick.UnsubscribeAll(this);
        timer->BreakTimeCanceled.UnsubscribeAll(this);
    }
}

void BreakTimeCounterView::RefreshClock(int missingTime) {
    // The first tick opens the panel; later ones only change the clock, so the show motion is not
    // started again each time.
    if (!_panel.IsShown()) {
        _panel.Show();
    }
    _panel.SetClock(BreakTimePanel::FormatClock(missingTime));
    _audio->Play(BreakTimePanel::TickSound);
}

void BreakTimeCounterView::OnBreakTimeCanceled() {
    _audio->Stop(BreakTimePanel::TickSound);
    Hide(/*instantly=*/true);
}

void BreakTimeCounterView::CollectToWinChange(bool shown) {
    // A move still running is dropped first, so that a quick change of visibility leaves one tween
    // on the way to -170 or back to 0.
    Tween::KillAll(Owner());
    Tween::AnchoredMoveY(RectTransform::Of(Owner()), shown ? PanelYAlt : 0.f, StepAsideSeconds);
}

} // namespace Corvel
