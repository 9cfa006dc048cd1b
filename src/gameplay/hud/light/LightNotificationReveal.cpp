/*
 * Builds a hidden notice and plays its showing, waiting and hiding as one tween sequence.
 * `_sequence` holds whatever is running, and both `Show` and `Hide` kill it before they start a
 * new one, so two animations never work on the notice together. `Build` has to come first, since
 * the other methods use the nodes that it makes.
 */
#include "gameplay/hud/light/LightNotificationReveal.h"

#include "engine/canvas/Anchor.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasMesh.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "ui/kit/Kit.h"

namespace Corvel {

namespace {

constexpr float StartScale = 0.6f;
constexpr float ShowDuration = 0.35f;
constexpr float HideDuration = 0.2f;
constexpr float HideEndScale = 0.8f;

} // namespace

void LightNotificationReveal::Build(Node& parent, std::string_view art, float width) {
    const auto content = Kit::Box(parent, Kit::Theme::Glass, RoundedBox::Round)
                             .Named("Notice")
                             .Size(width, 110.f)
                             .On(Anchor::Center)
                             .Hidden();
    _content = content.Add<CanvasGroup>();
    Kit::Icon(content, art, 84.f).On(Anchor::Left, 66.f);
    _text = Kit::Title(content, {}, 60.f).Fill({.left = 120.f, .right = 36.f});
}

void LightNotificationReveal::Show() {
    Cancel();
    _content->Owner().SetActive(true);
    _sequence = Tween::Sequence()
                    .Append(Tween::Scale(_content->Owner(), 1.f, ShowDuration).From(StartScale).Ease(Ease::OutBack))
                    .Join(Tween::Fade(*_content, 1.f, ShowDuration).From(0.f));
}

// The wait and the hiding are added to the sequence that `Show` has just started. For 1.5 seconds,
// the whole takes 0.35 + 1.5 + 0.2 = 2.05 seconds.
void LightNotificationReveal::ShowFor(float seconds, Action onComplete) {
    Show();
    _sequence.AppendInterval(seconds);
    AppendHide(std::move(onComplete));
}

void LightNotificationReveal::Hide(Action onComplete) {
    // Cuts off a showing that is still under way; the hiding has no start values of its own, so it
    // goes on from the scale and alpha reached.
    _sequence.Kill();
    _sequence = Tween::Sequence();
    AppendHide(std::move(onComplete));
}

void LightNotificationReveal::AppendHide(Action onComplete) {
    Node& content = _content->Owner();
    _sequence.Append(Tween::Scale(content, HideEndScale, HideDuration).Ease(Ease::InBack))
        .Join(Tween::Fade(*_content, 0.f, HideDuration))
        .OnComplete(&content, [&content, onComplete = std::move(onComplete)] {
            // Switched off before the callback, so that a callback which shows the notice again is
            // not undone.
            content.SetActive(false);
            onComplete();
        });
}

void LightNotificationReveal::Cancel() {
    _sequence.Kill();
    _content->Owner().SetActive(false);
}

} // namespace Corvel
