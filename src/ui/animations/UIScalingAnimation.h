#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "ui/components/IUIAnimation.h"

#include <optional>

namespace Corvel {

/// Pulses a widget, and can grow it as it is shown and shrink it away. Set it up before it wakes.
class UIScalingAnimation final : public Component, public IUIAnimation {
public:
    bool ScaleLoopEnabled = true;
    /// The pulse's factor multiplies the widget's own scale.
    bool IsRelativeScale = false;
    Vector3 ScaleFactor{1.2f};
    /// Of one way of the pulse.
    float Duration = 1.f;
    Ease Easing = Ease::InOutSine;

    bool ScaleInEnabled = false;
    float ScaleInStart = 0.f;
    float ScaleInDuration = 0.f;
    Ease ScaleInEase = Ease::OutBack;

    bool ScaleOutEnabled = false;
    float ScaleOutDuration = 0.f;
    Ease ScaleOutEase = Ease::OutQuad;

    /// Remembers the scale, once.
    void Initialize();
    void OverrideInitialScale(Vector3 scale) { _originalScale = scale; }

    void Play() override;
    void Stop() override;

    Task<> ShowAsync();
    Task<> HideAsync();
    void Show() { ShowAsync().Forget(); }
    void Hide() { HideAsync().Forget(); }

private:
    void OnWake() override { Initialize(); }
    void OnEnable() override;
    void OnDisable() override;
    void Appear();

    std::optional<Vector3> _originalScale;
    Tween _pulse;
    Tween _transition;
};

} // namespace Corvel
