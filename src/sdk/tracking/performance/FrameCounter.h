#pragma once

#include "engine/async/Cancellation.h"
#include "engine/object/Object.h"
#include "sdk/tracking/AppAnalyticsInfo.h"

#include <limits>

namespace Corvel::Sdk {

/// Samples the length of every frame between `Start` and `Stop`, but for the first after a pause.
class FrameCounter final : public Object {
public:
    static constexpr float BadFrameThreshold = 0.05f;
    static constexpr float TerribleFrameThreshold = 1.f / 6.f;

    /// Starts afresh when it is already running.
    void Start();
    void Stop();
    ContinuousMetrics GetContinuousMetricsSnapshot() const;

private:
    struct Samples {
        double Seconds = 0;
        double SumFps = 0;
        double SumFpsSquared = 0;
        float Shortest = std::numeric_limits<float>::max();
        float Longest = 0.f;
        int Count = 0;
        int Bad = 0;
        int Terrible = 0;
    };

    void Sample(float seconds);

    Samples _samples;
    CancellationSource _sampling;
    bool _skipNextFrame = false;
};

} // namespace Corvel::Sdk
