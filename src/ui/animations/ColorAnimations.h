#pragma once

#include "engine/math/Color.h"
#include "ui/animations/IdleAnimation.h"

namespace Corvel {

/// The base of the animations that take the graphic on their node to another colour and back.
class GraphicAnimation : public IdleAnimation {
public:
    /// There and back.
    float Duration = 1.f;
    Ease EaseIn = Ease::InCubic;
    Ease EaseOut = Ease::OutCubic;

protected:
    void OnWake() override;
    void Restore() override;
    Tween ThereAndBack(const Tween& there, const Tween& back) const;
    Tween TintAndBack(const Color& color) const;

    Handle<Graphic> _graphic;
    Color _startColor;
};

/// Pulses a graphic's opacity.
class UIFadingAnimation final : public GraphicAnimation {
public:
    float Alpha = 1.f;

    void OverrideInitialAlpha(float initialAlpha) { _startColor.a = initialAlpha; }

private:
    Tween CreateTween() override;
    void Restore() override;
};

/// Pulses a graphic's colour.
class UITintAnimation final : public GraphicAnimation {
public:
    Color Tint = Colors::White;

private:
    Tween CreateTween() override { return TintAndBack(Tint); }
};

/// Flashes a graphic white.
class UIFlashingAnimation final : public GraphicAnimation {
public:
    UIFlashingAnimation() { EaseIn = EaseOut = Ease::OutQuad; }

private:
    Tween CreateTween() override { return TintAndBack(Colors::White).Loops(Tween::Forever, LoopMode::Yoyo); }
    void OnDisable() override;
};

} // namespace Corvel
