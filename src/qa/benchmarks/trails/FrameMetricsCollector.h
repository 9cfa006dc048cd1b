#pragma once

#include "qa/performance/FrameTimings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvel {

/// What one phase of the trail benchmark measured. Without a garbage collector, "GC" stands for the heap: what was
/// allocated and not freed, and no collections.
struct BenchmarkResult {
    std::string PhaseName;
    int TotalTicks = 0;
    float DurationSeconds = 0.f;
    float AvgFrameTimeMs = 0.f;
    float Percentile99FrameTimeMs = 0.f;
    float MaxFrameTimeMs = 0.f;
    float AvgFps = 0.f;
    float Low1PercentFps = 0.f;
    float AvgCpuTimeMs = 0.f;
    float AvgGpuTimeMs = 0.f;
    bool HasHardwareTimings = false;
    float AvgDrawCalls = 0.f;
    float AvgBatches = 0.f;
    float AvgSetPassCalls = 0.f;
    bool HasRenderStats = false;
    std::int64_t TotalGcAllocatedBytes = 0;
    float GcAllocPerFrameBytes = 0.f;
    int GcCollectionCount = 0;

    std::string ToString() const;
};

/// Measures the frames of one benchmark phase, after a short warm-up.
class FrameMetricsCollector {
public:
    void StartCollection(std::string phaseName, int totalTicks, float warmupDuration);
    BenchmarkResult FinishCollection();
    void CaptureGcBaseline();
    void Dispose();

    /// Once a frame during a phase, with the frame's real duration.
    void Update(float unscaledDeltaSeconds);
    BenchmarkResult FinishCollection(float unscaledNow);

private:
    std::vector<float> _frameTimes;
    std::vector<float> _cpuTimes;
    std::vector<float> _gpuTimes;
    std::vector<float> _drawCalls;
    std::vector<float> _batches;
    std::vector<float> _setPassCalls;
    float _warmupTimer = 0.f;
    bool _isWarmingUp = false;
    int _totalTicks = 0;
    std::string _phaseName;
    float _startTime = 0.f;
    std::int64_t _gcStartAllocated = 0;
    int _gcStartCollections = 0;
    FrameTimingRecord _timingBuffer;
};

} // namespace Corvel
