#pragma once

#include <span>
#include <string>
#include <vector>

namespace Corvel {

/// One reading of the machine's heat during a phase; -1 where a value is not available.
struct TestLabMetricsThermalSample {
    /// Seconds since the phase began.
    float Time = 0.f;
    int Status = -1;
    float BatteryTemp = -1.f;
    float Headroom = -1.f;
};

/// The figures of one measured phase.
struct TestLabMetricsPhaseResult {
    std::string Context;
    int FrameCount = 0;
    float Duration = 0.f;
    float MedianFps = 0.f;
    float AvgFps = 0.f;
    float P90Ms = 0.f;
    float P95Ms = 0.f;
    float P99Ms = 0.f;
    float BadPct = 0.f;
    float TerriblePct = 0.f;
    int ThermalMax = -1;
    float BatteryTempMax = -1.f;
    float ThermalHeadroomMax = -1.f;
    float ThermalHeadroomAvg = -1.f;
    std::string GraphicsApi;
    std::string Device;
    std::string Gpu;
    float CpuMedianMs = -1.f;
    float CpuP95Ms = -1.f;
    float GpuMedianMs = -1.f;
    float GpuP95Ms = -1.f;
    int ScenarioNumber = 0;
    std::string CohortLabel;
};

/// The statistics of a phase's frames and heat.
class TestLabMetricsStatsCalculator {
public:
    /// Longer frames than these, in seconds, are bad and terrible.
    static constexpr float BadFrameSeconds = 1.f / 20.f;
    static constexpr float TerribleFrameSeconds = 1.f / 6.f;

    /// Frame times in seconds; CPU and GPU times in milliseconds, 0 where unknown.
    static TestLabMetricsPhaseResult Compute(std::string context, float duration, std::span<const float> frameTimes,
                                             std::span<const float> cpuTimesMs, std::span<const float> gpuTimesMs,
                                             std::span<const TestLabMetricsThermalSample> thermalSamples,
                                             std::string graphicsApi);

    /// Interpolates between the two nearest values of a sorted list; 0 for an empty one.
    static float PercentileSorted(std::span<const float> sorted, double p);
    /// Over the known (positive) timings only; -1 when there is none.
    static float ComputeTimingPercentileMs(std::span<const float> samples, double p);
    static float ComputeTimingMedianMs(std::span<const float> samples) {
        return ComputeTimingPercentileMs(samples, 0.5);
    }
};

} // namespace Corvel
