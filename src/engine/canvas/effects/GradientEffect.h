#pragma once

#include "engine/canvas/effects/MeshEffect.h"

namespace Corvel {

/// Tints a graphic from one colour to another across its rectangle.
class GradientEffect final : public MeshEffect {
public:
    static constexpr float Downward = -90.f;

    GradientEffect(const Color& first, const Color& second, float degrees = Downward)
        : _first(first), _second(second), _degrees(degrees) {}

    const Color& FirstColor() const { return _first; }
    const Color& SecondColor() const { return _second; }
    void SetFirstColor(const Color& color) { SetEffectValue(_first, color); }
    void SetSecondColor(const Color& color) { SetEffectValue(_second, color); }
    /// The direction from the first colour to the second: 0 is right, 90 is up.
    void SetDirection(float degrees) { SetEffectValue(_degrees, degrees); }

    void ModifyMesh(CanvasMesh& mesh) override;

private:
    Color _first;
    Color _second;
    float _degrees;
};

} // namespace Corvel
