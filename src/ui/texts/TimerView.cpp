#include "ui/texts/TimerView.h"

#include "core/time/ITimeController.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "utils/formatting/TextFormatHelper.h"

#include <cmath>

namespace Corvel {

namespace {

constexpr float PulseScale = 1.3f;
constexpr float PulseSeconds = 0.25f;

} // namespace

void TimerView::Initialize(DateTime expiration, Action onTimeExpiration, bool pulse, bool setTextOnExpiration) {
    // The debug menu may have swapped the clock.
    _timeController.Invalidate();
    _expiration = expiration;
    _onTimerExpiration = std::move(onTimeExpiration);
    _pulses = pulse;
    _setExpiredText = setTextOnExpiration;
    _shownSeconds.reset();
    _isPlaying = true;
}

void TimerView::OnUpdate() {
    if (!_isPlaying) {
        return;
    }
    const TimeSpan remaining = _expiration - _timeController->LocalNow();
    if (remaining <= TimeSpan()) {
        Expire();
        return;
    }
    // Rounded up, as a countdown reads: "1s" for the last second, and "Ended" as soon as it is over.
    const auto seconds = static_cast<std::int64_t>(std::ceil(remaining.TotalSeconds()));
    if (std::exchange(_shownSeconds, seconds) == seconds) {
        return;
    }
    if (_pulses) {
        Pulse();
    }
    _timerText->SetText(TextFormatHelper::TimeSpanToString(TimeSpan::FromSeconds(static_cast<double>(seconds))));
}

void TimerView::OnDisable() {
    Pause();
    if (_timerText) {
        StopPulse();
    }
}

void TimerView::Expire() {
    Pause();
    if (_setExpiredText) {
        _timerText->SetTerm("Ended");
    }
    // A copy, since the callback may start the timer again.
    if (const Action onExpired = _onTimerExpiration) {
        onExpired();
    }
}

void TimerView::Pulse() const {
    StopPulse();
    Tween::Scale(_timerText->Owner(), PulseScale, PulseSeconds).Loops(2, LoopMode::Yoyo);
}

void TimerView::StopPulse() const {
    Tween::KillAll(_timerText->Owner());
    _timerText->Owner().SetLocalScale(1.f);
}

} // namespace Corvel
