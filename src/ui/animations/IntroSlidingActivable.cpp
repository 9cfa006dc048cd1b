/*
 * Slides a widget in from the side on activation, if a slide was set, and puts it back at rest on
 * deactivation.
 */
#include "ui/animations/IntroSlidingActivable.h"

#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"

namespace Corvel {

void IntroSlidingActivable::Activate() {
    Activable::Activate();
    if (_slide) {
        PlayIntroSlide();
    }
    OnActivate();
}

void IntroSlidingActivable::Deactivate() {
    Activable::Deactivate();
    OnDeactivate();
    if (_slideRestPosition) {
        _tween.Kill();
        SlideRect().SetAnchoredPosition(*_slideRestPosition);
    }
}

RectTransform& IntroSlidingActivable::SlideRect() const {
    return _slide->Rect ? *_slide->Rect : RectTransform::Of(Owner());
}

void IntroSlidingActivable::PlayIntroSlide() {
    RectTransform& rect = SlideRect();
    // The first rest position is kept, as a repeated activation may find the widget in mid-slide.
    const Vector2 rest = _slideRestPosition.value_or(rect.AnchoredPosition());
    _slideRestPosition = rest;
    _tween.Kill();
    // With a rest x of 100 and a distance of 300, it starts at -200, or at 400 from the right.
    rect.SetAnchoredPosition(rest + Vector2(_slide->FromRight ? _slide->Distance : -_slide->Distance, 0.f));
    _tween =
        Tween::AnchoredMove(rect, rest, _slide->Duration).Delay(_slide->Delay).Ease(Ease::OutCubic).Ease(_slide->Curve);
}

} // namespace Corvel
