/*
 * Multiplies vertex colours by a blend of two colours along a heading; DoFade and GradientRotator
 * drive it through SetColors and SetAngle.
 */
#include "ui/effects/UIGradient.h"

#include "engine/canvas/CanvasMesh.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"

namespace Corvel {

void UIGradient::SetColors(const Color& color1, const Color& color2) {
    _color1 = color1;
    SetEffectValue(_color2, color2);
}

Tween UIGradient::DoFade(bool color1, bool color2, float targetAlpha, float duration) {
    if (!color1 && !color2) {
        return {};
    }
    // Chosen colours blend from copies taken at the start, so the steps do not compound; the other
    // colour is read afresh and keeps outside changes.
    return Tween::Progress(this, duration, [=, this, first = _color1, second = _color2](float step) {
        SetColors(color1 ? Lerp(first, first.WithAlpha(targetAlpha), step) : _color1,
                  color2 ? Lerp(second, second.WithAlpha(targetAlpha), step) : _color2);
    });
}

void UIGradient::ModifyMesh(CanvasMesh& mesh) {
    const Rect& rect = GetRect();
    if (rect.IsEmpty()) {
        return;
    }
    Vector2 heading = FromHeading(_angle);
    if (!IgnoreRatio) {
        heading = Normalized(Vector2(heading.x * rect.height / rect.width, heading.y));
    }
    for (CanvasVertex& vertex : mesh.Vertices()) {
        const Vector2 fromCenter = (ToVector2(vertex.position) - rect.Center()) / rect.Size();
        // At angle 0 the heading is (1, 0): the top edge gets 0.5 + 0.5 = 1, the first colour, and
        // the bottom 0, the second.
        const float along = 0.5f + heading.y * fromCenter.x + heading.x * fromCenter.y;
        vertex.color = vertex.color.ToColor() * Lerp(_color2, _color1, along);
    }
}

// Needs a UIGradient on the same node. Taking the difference from 0 keeps the angle from growing
// without end.
void GradientRotator::OnUpdate() {
    UIGradient& gradient = *Owner().Get<UIGradient>();
    gradient.SetAngle(Math::DeltaAngle(0.f, gradient.GetAngle() + Speed * Time::Delta()));
}

} // namespace Corvel
