#pragma once

#include "qa/testlab/TestLabMetricsStatsCalculator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvel {

/// The buffers and clocks of the phase being measured: each frame's length and cost, and a heat reading a second.
/// Frames are written out every few seconds while the phase runs.
class TestLabMetricsSession {
public:
    static constexpr int InitialFrameCapacity = 20000;
    static constexpr int InitialThermalCapacity = 300;
    static constexpr double ThermalPollInterval = 1.0;
    static constexpr double FrameStreamIntervalSeconds = 5.0;

    TestLabMetricsSession();

    void Start(std::string context, int segment);
    void RecordFrame(float deltaTime);
    void PollThermal(double now);
    void TryEmitFrameStream(bool finalFlush);
    void Stop();

    bool IsRecording() const { return _recording; }
    const std::string& CurrentContext() const { return _currentContext; }
    int SegmentIndex() const { return _segmentIndex; }
    double SessionStartTime() const { return _sessionStartTime; }
    int FrameCount() const { return static_cast<int>(_frameTimes.size()); }
    TestLabMetricsPhaseResult ComputeResult(float duration, std::string graphicsApi) const;

private:
    void AddThermalSample(double now);

    std::vector<float> _frameTimes;
    std::vector<float> _cpuTimesMs;
    std::vector<float> _gpuTimesMs;
    std::vector<TestLabMetricsThermalSample> _thermalSamples;
    bool _recording = false;
    double _sessionStartTime = 0.0;
    double _lastThermalPoll = 0.0;
    double _lastFrameStreamTime = 0.0;
    int _emittedFrameCount = 0;
    int _nextStreamPartIndex = 0;
    /// The frame timing last read, so that a frame the engine has not timed again counts as unknown.
    std::uint64_t _lastCpuSerial = 0;
    std::string _currentContext;
    int _segmentIndex = 0;
};

} // namespace Corvel
