#pragma once

#include "engine/math/Scalar.h"
#include "engine/particles/ParticleEffect.h"

#include <optional>

namespace Corvel {

/// A negative factor counts as 0.
inline float ScaleAmount(float baseline, float scale) {
    return std::max(baseline * std::max(scale, 0.f), 0.f);
}

/// Halves round to even.
inline int ScaleCount(int baseline, float scale, int min = 0) {
    const float amount = ScaleAmount(static_cast<float>(baseline), scale);
    return std::isfinite(amount) ? std::max(Math::RoundToInt(amount), min) : min;
}

inline MinMaxValue ScaleMinMaxCurve(const MinMaxValue& value, float scale) {
    return value.Scaled(std::max(scale, 0.f));
}

/// The size that particles are born with: one for both axes, or one for each.
struct ParticleStartSize {
    static ParticleStartSize Of(const ParticleEffect& effect) { return {effect.size, effect.sizeAxes}; }

    void ApplyTo(ParticleEffect& effect) const {
        effect.size = Main;
        effect.sizeAxes = Axes;
    }

    MinMaxValue Main = 1.f;
    std::optional<ParticleAxes> Axes{};
};

} // namespace Corvel
