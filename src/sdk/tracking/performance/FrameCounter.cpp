/*
 * Adds up frame lengths while it runs and turns the sums into metrics on request. `Start` launches
 * a wait that calls `Sample` each frame and `Stop` cancels it; the sums stay readable until the
 * next `Start` clears them.
 */
#include "sdk/tracking/performance/FrameCounter.h"

#include "engine/async/Waits.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"

#include <algorithm>
#include <utility>

namespace Corvel::Sdk {

void FrameCounter::Start() {
    Stop();
    _samples = {};
    // Set on pausing and on resuming alike, since the next frame may contain the whole pause.
    Application::PauseChanged().Subscribe(this, [this](bool) { _skipNextFrame = true; });
    // One wait that never ends, so that sampling allocates nothing per frame.
    Wait::While(
        [self = Handle<FrameCounter>(this)] {
            if (self) {
                self->Sample(Time::UnscaledDelta());
            }
            return static_cast<bool>(self);
        },
        _sampling.Restart())
        .Forget();
}

void FrameCounter::Stop() {
    _sampling.Cancel();
    Application::PauseChanged().UnsubscribeAll(this);
}

void FrameCounter::Sample(float seconds) {
    // The exchange comes first, so the flag is used up by one frame. A length of zero would break
    // the division below.
    if (std::exchange(_skipNextFrame, false) || seconds <= 0.f) {
        return;
    }
    const double fps = 1.0 / seconds;
    _samples.Seconds += seconds;
    _samples.SumFps += fps;
    _samples.SumFpsSquared += fps * fps;
    _samples.Shortest = std::min(_samples.Shortest, seconds);
    _samples.Longest = std::max(_samples.Longest, seconds);
    ++_samples.Count;
    // A frame of 0.2 s counts as bad and as terrible.
    _samples.Bad += seconds > BadFrameThreshold;
    _samples.Terrible += seconds > TerribleFrameThreshold;
}

ContinuousMetrics FrameCounter::GetContinuousMetricsSnapshot() const {
    constexpr double MaxVariance = 1 << 20;
    if (_samples.Count == 0) {
        return {};
    }
    const double meanFps = _samples.SumFps / _samples.Count;
    // Frames at 30 and 60 fps give 2250 - 45 * 45 = 225. Rounding can push equal frames just below
    // zero, hence the clamp. `AvgFps` is frames over time instead, here 2 / 0.05 = 40.
    const double variance = _samples.SumFpsSquared / _samples.Count - meanFps * meanFps;
    return {
        .Duration = static_cast<float>(_samples.Seconds),
        .MinFps = 1.f / _samples.Longest,
        .MaxFps = 1.f / _samples.Shortest,
        .AvgFps = static_cast<float>(_samples.Count / _samples.Seconds),
        .VarFps = static_cast<float>(std::clamp(variance, 0.0, MaxVariance)),
        .BadFrames = _samples.Bad,
        .TerribleFrames = _samples.Terrible,
    };
}

} // namespace Corvel::Sdk
