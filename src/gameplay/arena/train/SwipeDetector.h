#pragma once

#include "engine/math/Vector.h"

#include <array>

namespace Corvel {

/// Tells a flick of the pointer from a drag, by its last moments.
class SwipeDetector {
public:
    /// Only the samples this near a release count.
    static constexpr float SwipeWindow = 0.15f;

    /// In seconds and screen pixels. The oldest sample makes room.
    void AddSample(float time, Vector2 position);
    void ClearSamples() { _sampleCount = 0; }
    bool IsSwipe(float releaseTime, float dotsPerInch) const;

private:
    static constexpr int SampleCapacity = 32;

    struct Sample {
        float Time = 0.f;
        Vector2 Position{};
    };

    /// 0 is the newest.
    const Sample& Back(int age) const { return _samples[(_next - 1 - age + SampleCapacity) % SampleCapacity]; }

    std::array<Sample, SampleCapacity> _samples{};
    int _next = 0;
    int _sampleCount = 0;
};

} // namespace Corvel
