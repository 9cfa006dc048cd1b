/*
 * Declares a component that offsets its node by smooth noise in each frame.
 */
#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Corvel {

/// Trembles about its place.
class ShakeView final : public Component {
public:
    ShakeView(float intensity, float frequency) : _intensity(intensity), _frequency(frequency) {}

private:
    void OnWake() override;
    void OnUpdate() override;

    float _intensity;
    float _frequency;
    // Taken on waking. Offsets are added to this, not to the last position, so the shake cannot
    // drift.
    Vector3 _initialPosition;
};

} // namespace Corvel
