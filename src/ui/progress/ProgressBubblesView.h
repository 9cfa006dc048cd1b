#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class UIScrollEffect;

/// Bubbles that drift along a bar, and hurry when it grows.
class ProgressBubblesView final : public Component {
public:
    /// Covers `parent`, which should clip it.
    static Ref<ProgressBubblesView> Build(Node& parent, bool invertDirection = false);

    /// `fillPercent` is the gain, as a fraction of the bar.
    void Play(float fillPercent, float fillDuration);

private:
    static constexpr float IdleSpeed = 0.1f;

    void OnWake() override { SetSpeed(IdleSpeed); }
    void OnLateUpdate() override;
    void SetSpeed(float speed) const;

    Handle<UIScrollEffect> _scrollEffect;
    float _direction = -1.f;
    Tween _fillTween;
};

} // namespace Corvel
