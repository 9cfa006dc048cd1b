#pragma once

#include "engine/data/Fields.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

/// How a vibration feels at one moment. Both run from 0 to 1; a low frequency is a dull thud.
struct Vibration {
    float amplitude = 0.f;
    float frequency = 0.f;

    CORVEL_FIELDS(amplitude, frequency)
    bool operator==(const Vibration&) const = default;
};

/// A vibration over time: two envelopes of points in rising time, joined by straight lines.
struct HapticClip {
    /// How long an emphasis is felt: a pad's motors need about this to spin up.
    static constexpr float EmphasisSeconds = 0.06f;

    struct AmplitudePoint {
        float time = 0.f;
        float amplitude = 0.f;
        /// A tap on top of the envelope.
        std::optional<Vibration> emphasis;
        CORVEL_FIELDS(time, amplitude, emphasis)
    };

    struct FrequencyPoint {
        float time = 0.f;
        float frequency = 0.f;
        CORVEL_FIELDS(time, frequency)
    };

    /// Nothing for malformed data.
    static std::optional<HapticClip> FromJson(std::string_view json);
    std::string ToJson() const;

    float Duration() const { return amplitude.empty() ? 0.f : amplitude.back().time; }
    Vibration At(float time) const;

    std::vector<AmplitudePoint> amplitude;
    std::vector<FrequencyPoint> frequency;

    CORVEL_FIELDS(amplitude, frequency)
};

} // namespace Corvel
