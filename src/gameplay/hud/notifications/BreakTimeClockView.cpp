/*
 * Shows the break countdown as a notification driven by the timer's events. The first tick queues
 * the view with the notification controller, and Play then shows either the alternative presenter
 * or the panel. Later ticks just change the text, until a cancelled break or Deactivate hides it
 * and completes the notification.
 */
#include "gameplay/hud/notifications/BreakTimeClockView.h"

#include "appservices/audio/AudioManager.h"
#include "gameplay/hud/light/LightPresenters.h"
#include "gameplay/match/notifications/GameplayNotificationController.h"
#include "sdk/ads/BreaktimeTimerController.h"
#include "ui/kit/Kit.h"

#include <utility>

namespace Corvel {

Ref<BreakTimeClockView> BreakTimeClockView::Build(Node& parent) {
    auto& view = Kit::Group(parent, "BreakTimeClock").Add<BreakTimeClockView>();
    view._parent = view.Owner();
    view._panel.Build(view.Owner(), Kit::Tones::Reward.face);
    view._altPresenter = LightBreakTimeClockView::Build(view.Owner());
    return view;
}

void BreakTimeClockView::Activate() {
    if (const auto& timer = _timer.TryGet()) {
        timer->ClockBreakTimeTick.Subscribe(this, &BreakTimeClockView::RefreshClock);
        timer->BreakTimeCanceled.Subscribe(this, &BreakTimeClockView::OnBreakTimeCanceled);
    }
}

void BreakTimeClockView::Deactivate() {
    // Hide comes before Cancel because Cancel does not call back, while Hide passes on the
    // callback that completes the notification.
    Hide(/*instantly=*/true);
    _altPresenter->Cancel();
    if (const auto& timer = _timer.TryGet()) {
        timer->ClockBreakTimeTick.UnsubscribeAll(this);
        timer->BreakTimeCanceled.UnsubscribeAll(this);
    }
}

void BreakTimeClockView::RefreshClock(int missingTime) {
    // The text is set before the view is queued, so the card already has its seconds when Play
    // shows it.
    const std::string text = BreakTimePanel::FormatClock(missingTime);
    if (_altPresenter->ShouldPresent()) {
        _altPresenter->SetClock(text);
    } else {
        _panel.SetClock(text);
    }
    // `_shown` turns true on the first tick, so a countdown of 3, 2, 1 queues the view once.
    if (!std::exchange(_shown, true)) {
        Controller->Enqueue(*this);
    }
    _audio->Play(BreakTimePanel::TickSound);
}

void BreakTimeClockView::Play() {
    GameplayNotificationView::Play();
    if (_altPresenter->ShouldPresent()) {
        _altPresenter->Show();
    } else {
        _panel.Show();
    }
}

void BreakTimeClockView::OnBreakTimeCanceled() {
    _audio->Stop(BreakTimePanel::TickSound);
    Hide(/*instantly=*/true);
}

void BreakTimeClockView::Hide(bool instantly) {
    // Without a countdown under way there is nothing to complete, so a second Hide does not call
    // OnComplete again.
    if (!std::exchange(_shown, false)) {
        return;
    }
    const Action complete = WhileAlive(this, [this] { OnComplete(); });
    if (_altPresenter->ShouldPresent()) {
        _altPresenter->Hide(instantly, complete);
    } else {
        _panel.Hide(instantly, complete);
    }
}

} // namespace Corvel
