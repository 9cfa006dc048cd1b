/*
 * Reduces a phase's lists to the figures of its summary. Frame times are sorted once for the
 * percentiles, while the mean and the slow-frame counts come from the list as it was recorded. CPU
 * and GPU timings are first stripped of unknown entries, and the heat readings are folded in last.
 * Nothing is kept between calls, and the input lists are not changed.
 */
#include "qa/testlab/TestLabMetricsStatsCalculator.h"

#include "engine/platform/DeviceInfo.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Corvel {
namespace {

constexpr float MsPerSecond = 1000.f;
constexpr float Percent = 100.f;
// Each slow frame stands for the time that one frame at those rates would take.
constexpr float BadFrameShare = 20.f;
constexpr float TerribleFrameShare = 6.f;

// Works on a copy, because the caller's frames must stay in the order they were recorded.
std::vector<float> Sorted(std::span<const float> values) {
    std::vector<float> sorted(values.begin(), values.end());
    std::ranges::sort(sorted);
    return sorted;
}

/// The hottest status and battery, and the headroom's peak and mean over the samples that report one (-1 when
/// none does).
void AddThermalSummary(TestLabMetricsPhaseResult& result, std::span<const TestLabMetricsThermalSample> samples) {
    // The maxima start from the result's defaults of -1, so a value that no sample reports stays
    // -1. Headrooms of -1, 0.5 and 0.7 give a peak of 0.7 and a mean of 0.6, as the -1 is left out
    // of both sum and count.
    float headroomSum = 0.f;
    int headroomCount = 0;
    for (const TestLabMetricsThermalSample& sample : samples) {
        result.ThermalMax = std::max(result.ThermalMax, sample.Status);
        result.BatteryTempMax = std::max(result.BatteryTempMax, sample.BatteryTemp);
        if (sample.Headroom >= 0.f) {
            result.ThermalHeadroomMax = std::max(result.ThermalHeadroomMax, sample.Headroom);
            headroomSum += sample.Headroom;
            ++headroomCount;
        }
    }
    result.ThermalHeadroomAvg = headroomCount > 0 ? headroomSum / static_cast<float>(headroomCount) : -1.f;
}

} // namespace

TestLabMetricsPhaseResult
TestLabMetricsStatsCalculator::Compute(std::string context, float duration, std::span<const float> frameTimes,
                                       std::span<const float> cpuTimesMs, std::span<const float> gpuTimesMs,
                                       std::span<const TestLabMetricsThermalSample> thermalSamples,
                                       std::string graphicsApi) {
    const std::vector<float> sorted = Sorted(frameTimes);
    const auto count = static_cast<int>(sorted.size());
    const float p50 = PercentileSorted(sorted, 0.5);
    const float sum = std::accumulate(frameTimes.begin(), frameTimes.end(), 0.f);
    const auto bad = std::ranges::count_if(frameTimes, [](float time) { return time > BadFrameSeconds; });
    // A terrible frame is longer than the bad limit too, so it is counted in both figures.
    const auto terrible = std::ranges::count_if(frameTimes, [](float time) { return time > TerribleFrameSeconds; });

    TestLabMetricsPhaseResult result{
        .Context = std::move(context),
        .FrameCount = count,
        .Duration = duration,
        .MedianFps = MsPerSecond / (p50 * MsPerSecond),
        .AvgFps = static_cast<float>(count) / sum,
        .P90Ms = PercentileSorted(sorted, 0.9) * MsPerSecond,
        .P95Ms = PercentileSorted(sorted, 0.95) * MsPerSecond,
        .P99Ms = PercentileSorted(sorted, 0.99) * MsPerSecond,
        .GraphicsApi = std::move(graphicsApi),
        .Device = DeviceInfo::Model(),
        // The engine does not ask the driver for its name.
        .Gpu = "unknown",
        .CpuMedianMs = ComputeTimingPercentileMs(cpuTimesMs, 0.5),
        .CpuP95Ms = ComputeTimingPercentileMs(cpuTimesMs, 0.95),
        .GpuMedianMs = ComputeTimingPercentileMs(gpuTimesMs, 0.5),
        .GpuP95Ms = ComputeTimingPercentileMs(gpuTimesMs, 0.95),
    };
    // A phase without length keeps both shares at 0 instead of dividing by zero.
    if (duration > 0.f) {
        // With 30 bad frames in 60 seconds, 30 / 20 gives 1.5 seconds, which is 2.5 percent of the
        // phase. The share is thus an estimate from the count, not the sum of the slow frames'
        // real lengths.
        result.BadPct = static_cast<float>(bad) / BadFrameShare / duration * Percent;
        result.TerriblePct = static_cast<float>(terrible) / TerribleFrameShare / duration * Percent;
    }

    AddThermalSummary(result, thermalSamples);
    return result;
}

// The list must be in ascending order and p between 0 and 1; beyond that range the index would
// leave the list.
float TestLabMetricsStatsCalculator::PercentileSorted(std::span<const float> sorted, double p) {
    if (sorted.empty()) {
        return 0.f;
    }
    if (sorted.size() == 1) {
        return sorted.front();
    }
    // For 10, 20, 30, 40 and p = 0.9 the position is 3 * 0.9 = 2.7, between index 2 and 3, so the
    // result is 0.3 * 30 + 0.7 * 40 = 37.
    const double position = static_cast<double>(sorted.size() - 1) * p;
    const auto low = static_cast<std::size_t>(std::floor(position));
    const auto high = static_cast<std::size_t>(std::ceil(position));
    if (low == high) {
        return sorted[low];
    }
    const double fraction = position - static_cast<double>(low);
    return static_cast<float>((1.0 - fraction) * sorted[low] + fraction * sorted[high]);
}

// Dropping the zeros keeps unknown frames from pulling the percentile down: 0, 4, 0, 6 has a
// median of 5, not 2. A list of zeros alone, such as the session's GPU times, gives -1.
float TestLabMetricsStatsCalculator::ComputeTimingPercentileMs(std::span<const float> samples, double p) {
    std::vector<float> known;
    std::ranges::copy_if(samples, std::back_inserter(known), [](float value) { return value > 0.f; });
    if (known.empty()) {
        return -1.f;
    }
    std::ranges::sort(known);
    return PercentileSorted(known, p);
}

} // namespace Corvel
