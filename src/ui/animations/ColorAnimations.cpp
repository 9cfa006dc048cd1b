/*
 * Builds endless tweens that take a graphic's colour or opacity away from a remembered value and
 * back. Waking records the graphic and its colour, `CreateTween` uses that colour as the end of
 * the way back, and `Restore` returns to it.
 */
#include "ui/animations/ColorAnimations.h"

#include "engine/canvas/Graphic.h"
#include "engine/scene/Node.h"

namespace Corvel {

void GraphicAnimation::OnWake() {
    _graphic = Owner().Get<Graphic>();
    _startColor = _graphic->GetColor();
}

void GraphicAnimation::Restore() {
    if (_graphic) {
        _graphic->SetColor(_startColor);
    }
}

Tween GraphicAnimation::ThereAndBack(const Tween& there, const Tween& back) const {
    return Tween::Sequence().Append(there.Ease(EaseIn)).Append(back.Ease(EaseOut)).Loops(Tween::Forever);
}

Tween GraphicAnimation::TintAndBack(const Color& color) const {
    return ThereAndBack(Tween::Tint(*_graphic, color, Duration / 2.f),
                        Tween::Tint(*_graphic, _startColor, Duration / 2.f));
}

Tween UIFadingAnimation::CreateTween() {
    return ThereAndBack(Tween::Fade(*_graphic, Alpha, Duration / 2.f),
                        Tween::Fade(*_graphic, _startColor.a, Duration / 2.f));
}

void UIFadingAnimation::Restore() {
    // Writes the alpha alone, since the fade changes nothing else.
    _graphic->SetAlpha(_startColor.a);
}

void UIFlashingAnimation::OnDisable() {
    // The tween must die first, or it could write over the restored colour.
    IdleAnimation::OnDisable();
    Restore();
}

} // namespace Corvel
