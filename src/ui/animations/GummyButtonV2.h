#pragma once

#include "engine/canvas/input/PointerEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

#include <optional>

namespace Corvel {

/// Squeezes a node while a finger is on it.
class GummyButtonV2 final : public Component, public IPressHandler {
public:
    /// Empty for its own node.
    Handle<Node> Target;
    /// The scale at rest, when that is not 1.
    std::optional<float> OverriddenScale;
    float ShrinkAnimDuration = 0.07f;
    float ReturnAnimDuration = 0.15f;

    void OnPointerDown(PointerEvent& /*event*/) override {
        if (OverriddenScale) {
            ScaleTo(*OverriddenScale * PressedScale, ReturnAnimDuration, Ease::OutBounce);
        } else {
            ScaleTo(PressedScale, ShrinkAnimDuration, Ease::Linear);
        }
    }

    void OnPointerUp(PointerEvent& /*event*/) override {
        ScaleTo(OverriddenScale.value_or(1.f), ReturnAnimDuration, Ease::OutBounce);
    }

    void ClearTween() const { Tween::KillAll(Squeezed()); }

private:
    static constexpr float PressedScale = 0.95f;

    Node& Squeezed() const { return Target ? *Target : Owner(); }

    void ScaleTo(float scale, float seconds, Ease ease) const {
        ClearTween();
        Tween::Scale(Squeezed(), scale, seconds).Ease(ease);
    }
};

} // namespace Corvel
