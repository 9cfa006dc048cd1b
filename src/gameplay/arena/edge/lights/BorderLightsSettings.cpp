/*
 * Samples a falloff curve once, at construction, into an evenly spaced table, so that a later
 * lookup costs one blend between two neighbouring samples instead of a curve evaluation.
 */
#include "gameplay/arena/edge/lights/BorderLightsSettings.h"

#include "engine/animation/AnimationCurve.h"
#include "engine/math/Scalar.h"

#include <algorithm>

namespace Corvel {

BorderLightsSettings::BorderLightsSettings() {
    const AnimationCurve falloff{{0.f, 1.f},
                                 {0.25f, 0.862207f, -1.1003906f, -1.1003906f},
                                 {0.5f, 0.5f, -1.63125f, -1.63125f},
                                 {0.75f, 0.137793f, -1.1003906f, -1.1003906f},
                                 {1.f, 0.f}};
    for (int i = 0; i < TubeFalloffSampleCount; ++i) {
        _tubeFalloffSamples[i] = falloff.Evaluate(static_cast<float>(i) / (TubeFalloffSampleCount - 1));
    }
}

float BorderLightsSettings::Falloff(float share) const {
    const float place = Math::Clamp01(share) * (TubeFalloffSampleCount - 1);
    // Capped so that the sample after it exists: a share of 1 gives place 32, hence sample 31 and
    // a blend of 1, which is the last sample.
    const int below = std::min(static_cast<int>(place), TubeFalloffSampleCount - 2);
    return Math::Lerp(_tubeFalloffSamples[below], _tubeFalloffSamples[below + 1], place - static_cast<float>(below));
}

} // namespace Corvel
