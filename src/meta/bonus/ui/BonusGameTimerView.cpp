/*
 * Shows the countdown on two labels that get the same text, with ShowRed choosing which one is
 * active. While the view is enabled, the controller's ticks reach UpdateText, which replaces the
 * running sequence with a new one for that tick. Fill resets the view and leaves it hidden. Show
 * and the animated Hide return paused tweens, so nothing moves until the caller plays them.
 */
#include "meta/bonus/ui/BonusGameTimerView.h"

#include "core/services/ServiceController.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/tween/Ease.h"
#include "meta/bonus/BonusGameController.h"
#include "meta/bonus/ui/BonusGameAudio.h"

#include <cmath>
#include <memory>

namespace Corvel {

namespace {

constexpr float PopSeconds = 0.3f;
constexpr float BumpScale = 1.2f;
constexpr float BumpSeconds = 0.2f;
constexpr float SettleSeconds = 0.1f;

} // namespace

std::string BonusGameTimerView::SecondsAbbreviation() {
    return Localization::Translate("Abbreviation_seconds");
}

std::string BonusGameTimerView::Format(int seconds) {
    return std::to_string(seconds) + "<size=60%>" + SecondsAbbreviation() + "</size>";
}

void BonusGameTimerView::OnEnable() {
    if (const auto controller = _controller.TryGet()) {
        controller->OnTimerTick.Subscribe(this, &BonusGameTimerView::UpdateText);
    }
}

void BonusGameTimerView::OnDisable() {
    if (const auto controller = _controller.TryGet()) {
        controller->OnTimerTick.Unsubscribe(this, &BonusGameTimerView::UpdateText);
    }
}

void BonusGameTimerView::SetTexts(const std::string& text) const {
    _rvTimerText->SetText(text);
    _rvRedTimerText->SetText(text);
}

void BonusGameTimerView::ShowRed(bool red) const {
    _rvTimerText->Owner().SetActive(!red);
    _rvRedTimerText->Owner().SetActive(red);
}

void BonusGameTimerView::Fill() {
    // The owner goes inactive here, and the first callback of Show brings it back.
    Hide(/*instant=*/true);
    const auto controller = _controller.TryGet();
    SetTexts(Format(controller ? static_cast<int>(controller->BonusGameDuration()) : 0));
    _rvTimerText->SetColor(Colors::White);
    ShowRed(false);
}

Tween BonusGameTimerView::Show() {
    // Set at once, ahead of the paused sequence, so the container does not flash at full size when
    // the owner becomes active.
    _timerContainer->SetLocalScale(0.f);
    return Tween::Sequence()
        .AppendCallback(this, [this] { Owner().SetActive(true); })
        .Append(Tween::Scale(*_timerContainer, 1.f, PopSeconds).Ease(Ease::OutBack))
        .Link(Owner(), TweenLink::KillOnDestroy)
        .Pause();
}

Tween BonusGameTimerView::Hide(bool instant) {
    if (instant) {
        Owner().SetActive(false);
        return {};
    }
    return Tween::Sequence()
        .Append(Tween::Scale(*_timerContainer, 0.f, PopSeconds).Ease(Ease::InBack))
        .AppendCallback(this, [this] { Owner().SetActive(false); })
        .Pause();
}

void BonusGameTimerView::UpdateText(int remainingTime, bool added) {
    SetTexts(Format(remainingTime));
    // The threshold itself counts: with 3, the numbers 3, 2, 1 and 0 are red.
    const bool lastSeconds = remainingTime <= _redTextThreshold;
    // Without this, a bump still running would go on scaling the container alongside the new
    // sequence.
    _sequence.Kill();
    _sequence = Tween::Sequence();
    if (added) {
        _sequence.Append(Tween::Scale(*_timerContainer, BumpScale, BumpSeconds).Ease(Ease::OutCirc))
            .Append(Tween::Scale(*_timerContainer, 1.f, SettleSeconds));
    } else {
        _sequence.AppendCallback(this, [] { BonusGameAudio::Play("PR_Countdown_Tick"); });
        if (lastSeconds) {
            _sequence.AppendCallback(this, [] { BonusGameAudio::Play("Breaktime_Clock"); });
        }
    }
    // Placed at time 0, so the label changes as the sequence starts and not after the bump. Added
    // time that lifts the count above the threshold brings the normal label back.
    _sequence.InsertCallback(0.f, this, [this, lastSeconds] { ShowRed(lastSeconds); }).Link(Owner()).Play();
}

Tween BonusGameTimerView::AnimateGainSecondsForRv(float duration) {
    const auto controller = _controller.TryGet();
    const float target = controller ? controller->AdditionalTimeForRV() : 0.f;
    // The update callback runs after this method has returned, so the last number shown lives in
    // shared storage.
    const auto shown = std::make_shared<int>(0);
    return Tween::Sequence()
        .Append(Tween::Value<float>(this, 0.f, target, duration,
                                    [this, shown](float value) {
                                        const int whole = static_cast<int>(std::floor(value));
                                        SetTexts(Format(whole));
                                        // The sound plays once per new whole number, not once per
                                        // update: 4.2 and 4.7 both give 4, and a jump from 1.9 to
                                        // 3.1 ticks once. The target of 0 used without a
                                        // controller stays silent.
                                        if (whole <= *shown) {
                                            return;
                                        }
                                        *shown = whole;
                                        BonusGameAudio::Play("PR_Countdown_Tick");
                                        // A red label stays until the count passes the threshold;
                                        // with 3, the change comes at 4.
                                        if (whole > _redTextThreshold) {
                                            ShowRed(false);
                                        }
                                    })
                    .Ease(Ease::Linear))
        .Join(Tween::Tint(*_rvTimerText, Colors::White, duration * 0.25f))
        .Join(Tween::Scale(*_timerContainer, BumpScale, duration + SettleSeconds).Ease(Ease::OutSine))
        .Append(Tween::Scale(*_timerContainer, 1.f, SettleSeconds))
        .Link(Owner());
}

} // namespace Corvel
