/*
 * Shows each countdown tick as a digit that pops in, and plays a cue for the tick or for the
 * start. Listen routes the runner's tick events to PlayCountdown. Separately, an intro can hold
 * the label elsewhere and release it later, by a tween or at once; disabling the view also
 * releases it.
 */
#include "online/views/screen/CountdownView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "online/simulation/model/Events.h"
#include "online/views/common/ViewHelpers.h"
#include "online/views/kit/LockstepMatchRunner.h"

namespace Corvel::Online {

namespace {

constexpr float PopScale = 1.6f;
constexpr float PopSeconds = 0.35f;
constexpr float GoSeconds = 0.6f;

} // namespace

MatchEventListener::Subscriptions CountdownView::Listen(LockstepMatchRunner& runner) {
    return {runner.Events().Subscribe<Simulation::EventCountdownTick>(
        [this](const Simulation::EventCountdownTick& tick) { PlayCountdown(tick.Seconds); })};
}

void CountdownView::OnDisable() {
    MatchEventListener::OnDisable();
    _labelAnimation.Kill();
    ReleaseIntroCenter();
}

void CountdownView::HoldIntroCenter(Vector2 position) {
    RectTransform& rect = *_label->Owner().Get<RectTransform>();
    // Remembered at the first hold only, since a later hold may find the label away from its own
    // place.
    if (!_home) {
        _home = rect.AnchoredPosition();
    }
    // A release that is still moving the label would otherwise pull it off the held position.
    _move.Kill();
    _held = true;
    rect.SetAnchoredPosition(position);
}

void CountdownView::ReleaseIntroCenter(float seconds) {
    // The exchange clears the hold even when there is no label to move, and makes a second release
    // do nothing.
    if (!std::exchange(_held, false) || !_home || !_label) {
        return;
    }
    RectTransform& rect = *_label->Owner().Get<RectTransform>();
    _move.Kill();
    if (seconds <= 0.f) {
        rect.SetAnchoredPosition(*_home);
        return;
    }
    _move = Tween::AnchoredMove(rect, *_home, seconds).Ease(Ease::InOutCubic);
}

void CountdownView::PlayCountdown(int seconds) {
    Node& label = _label->Owner();
    _labelAnimation.Kill();
    // Zero or less means that the match starts: the digits go and the start cue plays.
    if (seconds < 1) {
        _shown.clear();
        _label->SetText("");
        ViewUtils::PlayCountdownCue("MultiplayerCountdownStart");
        return;
    }
    _shown = std::to_string(seconds);
    _label->SetText(_shown);
    // The digit starts at 1.6 times its size and settles to 1 in 0.35 seconds. Killing the old
    // sequence above keeps two ticks from scaling the label at once.
    label.SetLocalScale(PopScale);
    _labelAnimation = Tween::Sequence()
                          .Append(Tween::Scale(label, 1.f, PopSeconds).Ease(Ease::OutBack))
                          .AppendInterval(GoSeconds)
                          .Target(label);
    ViewUtils::PlayCountdownCue("MultiplayerCountdownTick");
}

} // namespace Corvel::Online
