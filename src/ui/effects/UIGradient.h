#pragma once

#include "engine/canvas/effects/MeshEffect.h"
#include "engine/tween/Tween.h"

namespace Corvel {

/// Tints a graphic between two colours. At angle 0 the first is at the top, and at 90 on the right.
class UIGradient final : public MeshEffect {
public:
    UIGradient(const Color& color1, const Color& color2, float angle = 0.f)
        : _color1(color1), _color2(color2), _angle(angle) {}

    /// On, the angle is that in a square which is stretched to the graphic.
    bool IgnoreRatio = true;

    const Color& Color1() const { return _color1; }
    const Color& Color2() const { return _color2; }
    void SetColors(const Color& color1, const Color& color2);
    float GetAngle() const { return _angle; }
    void SetAngle(float degrees) { SetEffectValue(_angle, degrees); }

    /// Fades the chosen colours. Empty when neither is chosen.
    Tween DoFade(bool color1, bool color2, float targetAlpha, float duration);

    void ModifyMesh(CanvasMesh& mesh) override;

private:
    Color _color1;
    Color _color2;
    float _angle;
};

/// Spins the gradient on its node.
class GradientRotator final : public Component {
public:
    /// Degrees a second.
    float Speed = -100.f;

private:
    void OnUpdate() override;
};

} // namespace Corvel
