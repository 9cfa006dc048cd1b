/*
 * Plays a toast as one sequence on unscaled time: the body pops up, drifts from one marker to the
 * other, fades and then switches its node off. Show may interrupt a running toast or one that is
 * being hidden, as it resets the body and replaces the sequence. Every way of closing ends in
 * SelfDisable.
 */
#include "ui/toasts/GeneralToastView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"

namespace Corvel {

namespace {

constexpr float FadeDuration = 0.3f;
constexpr float Duration = 2.5f;
constexpr float PopDuration = 0.4f;
constexpr float HidingFadeDuration = FadeDuration * 0.8f;

} // namespace

void GeneralToastView::Show(std::string_view message, int starReq) {
    _text->SetText(message);
    _starGroup->SetActive(starReq > 0);
    _starLabel->SetText(starReq == 0 ? "" : std::to_string(starReq));
    _hiding = false;
    Owner().SetActive(true);

    Node& body = _content->Owner();
    body.SetPosition(_from->Position() + PositionOffset);
    body.SetLocalScale(0.f);
    _content->SetAlpha(0.f);
    // A sequence left over from the toast before would move the same body and close the new toast
    // at its own end.
    _animation.Kill();
    // The drift spans all 2.5 seconds. The fade out starts at 2.5 - 0.3 = 2.2 seconds, so that
    // both end together.
    _animation = Tween::Sequence()
                     .Unscaled()
                     .Append(Tween::Scale(body, 1.f, PopDuration).Ease(Ease::OutBack))
                     .Join(Tween::MoveY(body, _to->Position().y + PositionOffset.y, Duration))
                     .Join(Tween::Fade(*_content, 1.f, FadeDuration))
                     .Insert(Duration - FadeDuration, Tween::Fade(*_content, 0.f, FadeDuration))
                     .OnComplete(this, [this] { SelfDisable(); });
}

float GeneralToastView::RestingY() const {
    return _to->Position().y;
}

void GeneralToastView::Hide(bool animated) {
    if (!animated || !Owner().ActiveSelf()) {
        SelfDisable();
        return;
    }
    // A second animated call lets the first one finish instead of starting the fade anew.
    if (std::exchange(_hiding, true)) {
        return;
    }
    _animation.Kill();
    _animation = Tween::Sequence()
                     .Unscaled()
                     .Append(Tween::Fade(*_content, 0.f, HidingFadeDuration).Ease(Ease::OutCubic))
                     .Join(Tween::Scale(_content->Owner(), 0.f, FadeDuration).Ease(Ease::OutSine))
                     .OnComplete(this, [this] { SelfDisable(); });
}

void GeneralToastView::SelfDisable() {
    _hiding = false;
    _content->SetAlpha(0.f);
    Owner().SetActive(false);
}

void GeneralToastView::OnDisable() {
    _animation.Kill();
    _hiding = false;
}

} // namespace Corvel
