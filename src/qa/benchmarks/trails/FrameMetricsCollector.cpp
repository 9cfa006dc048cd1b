/*
 * Gathers frame times and, where the platform gives them, CPU and GPU times for one benchmark
 * phase, and condenses them into a BenchmarkResult. StartCollection resets the lists, Update is
 * called once a frame and discards the frames of the warm-up, and FinishCollection computes the
 * figures without clearing anything. The heap baseline is taken when the warm-up ends, or at once
 * if there is none.
 */
#include "qa/benchmarks/trails/FrameMetricsCollector.h"

#include "engine/data/FormatText.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/runtime/Time.h"

#include <algorithm>
#include <numeric>

namespace Corvel {

namespace {

// An empty list gives 0 instead of a division by zero.
float MeanOf(const std::vector<float>& values) {
    return values.empty() ? 0.f
                          : std::accumulate(values.begin(), values.end(), 0.f) / static_cast<float>(values.size());
}

} // namespace

std::string BenchmarkResult::ToString() const {
    std::string text = PhaseName + ":\n";
    text += FormatText("  Ticks: {0}\n", TotalTicks);
    text += FormatText("  Duration: {0:F2}s\n", DurationSeconds);
    text += FormatText("  Avg Frame Time: {0:F2}ms ({1:F1} FPS)\n", AvgFrameTimeMs, AvgFps);
    text += FormatText("  99% Percentile: {0:F2}ms\n", Percentile99FrameTimeMs);
    text += FormatText("  1% Low FPS: {0:F1}\n", Low1PercentFps);
    text += FormatText("  Max Frame Time: {0:F2}ms\n", MaxFrameTimeMs);
    text += "  CPU/GPU: ";
    text += HasHardwareTimings ? FormatText("{0:F2}ms / {1:F2}ms", AvgCpuTimeMs, AvgGpuTimeMs) : std::string("N/D");
    return text;
}

void FrameMetricsCollector::StartCollection(std::string phaseName, int totalTicks, float warmupDuration) {
    _phaseName = std::move(phaseName);
    _totalTicks = totalTicks;
    _warmupTimer = warmupDuration;
    _isWarmingUp = warmupDuration > 0.f;
    for (std::vector<float>* list : {&_frameTimes, &_cpuTimes, &_gpuTimes, &_drawCalls, &_batches, &_setPassCalls}) {
        // Clearing keeps each list's capacity, so a later phase can record into memory that an
        // earlier one already grew.
        list->clear();
    }
    // Read before the warm-up, so the duration reported includes it.
    _startTime = static_cast<float>(Time::UnscaledNow());
    if (!_isWarmingUp) {
        CaptureGcBaseline();
    }
}

void FrameMetricsCollector::CaptureGcBaseline() {
    _gcStartAllocated = DeviceInfo::HeapBytes();
    _gcStartCollections = 0;
}

void FrameMetricsCollector::Update(float unscaledDeltaSeconds) {
    if (_isWarmingUp) {
        _warmupTimer -= unscaledDeltaSeconds;
        // The frame that ends the warm-up isn't recorded either. With 0.05 s and frames of 0.02 s,
        // the third frame ends it and the fourth is the first to count.
        if (_warmupTimer <= 0.f) {
            _isWarmingUp = false;
            CaptureGcBaseline();
        }
        return;
    }
    _frameTimes.push_back(unscaledDeltaSeconds * 1000.f);
    // Timings may be missing for some frames, so these lists can be shorter than `_frameTimes` and
    // are averaged over their own lengths.
    if (FrameTimings::GetLatestTimings(_timingBuffer) > 0) {
        _cpuTimes.push_back(static_cast<float>(_timingBuffer.CpuFrameTime));
        _gpuTimes.push_back(static_cast<float>(_timingBuffer.GpuFrameTime));
    }
}

BenchmarkResult FrameMetricsCollector::FinishCollection() {
    return FinishCollection(static_cast<float>(Time::UnscaledNow()));
}

BenchmarkResult FrameMetricsCollector::FinishCollection(float unscaledNow) {
    BenchmarkResult result{.PhaseName = _phaseName, .TotalTicks = _totalTicks};
    // Without frames, only the name and ticks are filled in; the code below needs at least one,
    // for `back()` and for the divisions.
    if (_frameTimes.empty()) {
        return result;
    }
    std::vector<float> sorted = _frameTimes;
    std::ranges::sort(sorted);
    const int count = static_cast<int>(sorted.size());
    result.DurationSeconds = unscaledNow - _startTime;
    result.AvgFrameTimeMs = MeanOf(sorted);
    result.MaxFrameTimeMs = sorted.back();
    // With 250 frames, 247.5 is cut to index 247 of 0 to 249. The clamp keeps the index inside the
    // list.
    result.Percentile99FrameTimeMs = sorted[std::clamp(static_cast<int>(count * 0.99), 0, count - 1)];
    result.AvgFps = 1000.f / result.AvgFrameTimeMs;
    // The slowest hundredth, at the end of the sorted list: 2 of 250 frames, and at least one when
    // there are fewer than 100.
    const int slowest = std::max(1, static_cast<int>(count * 0.01));
    const float slowestMean = std::accumulate(sorted.end() - slowest, sorted.end(), 0.f) / static_cast<float>(slowest);
    result.Low1PercentFps = 1000.f / slowestMean;
    result.AvgCpuTimeMs = MeanOf(_cpuTimes);
    result.AvgGpuTimeMs = MeanOf(_gpuTimes);
    // Timings that were delivered but are all zero count as missing.
    result.HasHardwareTimings = !_cpuTimes.empty() && (result.AvgCpuTimeMs > 0.f || result.AvgGpuTimeMs > 0.f);
    result.HasRenderStats = !_drawCalls.empty();
    if (result.HasRenderStats) {
        result.AvgDrawCalls = MeanOf(_drawCalls);
        result.AvgBatches = MeanOf(_batches);
        result.AvgSetPassCalls = MeanOf(_setPassCalls);
    }
    result.TotalGcAllocatedBytes = DeviceInfo::HeapBytes() - _gcStartAllocated;
    result.GcAllocPerFrameBytes = static_cast<float>(result.TotalGcAllocatedBytes) / static_cast<float>(count);
    return result;
}

void FrameMetricsCollector::Dispose() {
    for (std::vector<float>* list : {&_frameTimes, &_cpuTimes, &_gpuTimes, &_drawCalls, &_batches, &_setPassCalls}) {
        // Swapping with an empty temporary frees the memory, which `clear()` would keep.
        std::vector<float>().swap(*list);
    }
}

} // namespace Corvel
