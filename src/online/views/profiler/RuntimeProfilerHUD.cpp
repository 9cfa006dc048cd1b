/*
 * Samples the frame rate and the heap once per update and writes them, with the timings of named
 * sections, into the overlay's text. The section timings live in one static store outside the
 * component, so they can be recorded while no overlay exists. OnUpdate samples first, closes the
 * frame's timings next and builds the report last, so that the text includes the newest figures.
 */
#include "online/views/profiler/RuntimeProfilerHUD.h"

#include "engine/input/Input.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"

#include <fmt/format.h>
#include <malloc.h>

#include <algorithm>

namespace Corvel {
namespace {

constexpr float LongestCountedFrameSeconds = 1.f;

ProfilerMetrics& Metrics() {
    static ProfilerMetrics metrics;
    return metrics;
}

Handle<RuntimeProfilerHUD>& CurrentInstance() {
    return Engine::UntilShutdown<Handle<RuntimeProfilerHUD>>();
}

/// In bytes. Large blocks are mapped on their own, outside the heap proper.
struct HeapFigures {
    double Allocated;
    double Reserved;
    double SmallBlocks;
};

// Allocated adds the mapped blocks to the heap's used part, Reserved adds them to the whole heap,
// its free part included.
HeapFigures MeasureHeap() {
    const auto heap = mallinfo2();
    return {static_cast<double>(heap.uordblks + heap.hblkhd), static_cast<double>(heap.arena + heap.hblkhd),
            static_cast<double>(heap.uordblks)};
}

std::string FormatBytes(double bytes) {
    constexpr double Step = 1024.0;
    std::string text = fmt::format("{:.0f} B", bytes);
    // Each pass divides by 1024 and replaces the text only while the result is at least 1, so the
    // largest fitting unit wins: 1536 gives 1.50 KB, and the 0.0015 MB after it is ignored.
    for (const char* unit : {"KB", "MB", "GB"}) {
        bytes /= Step;
        if (bytes >= 1.0) {
            text = fmt::format("{:.2f} {}", bytes, unit);
        }
    }
    return text;
}

} // namespace

Handle<RuntimeProfilerHUD> RuntimeProfilerHUD::Instance() {
    return CurrentInstance();
}

ProfilerMetric RuntimeProfilerHUD::Scope(std::string name) {
    return {Metrics(), std::move(name)};
}

void RuntimeProfilerHUD::RecordCustomMetric(std::string_view name, double milliseconds) {
    Metrics().Record(name, milliseconds);
}

void RuntimeProfilerHUD::ClearCustomMetrics() {
    Metrics().Clear();
}

void RuntimeProfilerHUD::OnWake() {
    BuildPanel();
}

void RuntimeProfilerHUD::OnEnable() {
    // A second overlay removes its own node and leaves the first in place. The comparison with
    // this lets the current overlay be disabled and enabled again.
    if (_settings.MakeSingleton && CurrentInstance() && &*CurrentInstance() != this) {
        Destroy(Owner());
        return;
    }
    CurrentInstance() = this;
    if (_settings.KeepAcrossScenes) {
        Scenes::KeepAcrossScenes(Owner());
    }
    _frameSeconds = {};
    _minFps.reset();
    _maxFps = 0.f;
    _allocations = {};
    _allocatedSinceEnabled = 0.0;
    // The baseline for the first sample; without it the whole heap would count as growth of the
    // first frame.
    _heapInUse = MeasureHeap().Allocated;
}

void RuntimeProfilerHUD::OnUpdate() {
    if (Input::WasKeyPressed(_settings.ToggleOverlayKey)) {
        _settings.ShowOverlay = !_settings.ShowOverlay;
    }
    // Sampling goes on while the overlay is hidden, so its figures are current when it is shown
    // again.
    SampleFrameRate();
    SampleAllocations();
    Metrics().EndFrame(_settings.CustomMetricWindow);
    ShowPanel(_settings.ShowOverlay);
    if (_settings.ShowOverlay) {
        const auto metrics = Metrics().Sorted();
        ShowReport(Report(metrics), !metrics.empty());
    }
}

void RuntimeProfilerHUD::SampleFrameRate() {
    const float seconds = Time::UnscaledDelta();
    // A delta of zero would divide by zero, and one long stall would spoil the minimum for good.
    if (seconds <= 0.f || seconds > LongestCountedFrameSeconds) {
        return;
    }
    const float fps = 1.f / seconds;
    _minFps = std::min(_minFps.value_or(fps), fps);
    _maxFps = std::max(_maxFps, fps);
    _frameSeconds.Add(seconds, _settings.FpsSamples);
}

void RuntimeProfilerHUD::SampleAllocations() {
    const double inUse = MeasureHeap().Allocated;
    // Compares with the last update and stores the new figure in one step. In use of 100, 130,
    // then 110 bytes gives growths of 30 and 0, so the cumulative figure never falls.
    const double growth = std::max(inUse - std::exchange(_heapInUse, inUse), 0.0);
    _allocatedSinceEnabled += growth;
    _allocations.Add(growth, _settings.AllocSamples);
}

std::string RuntimeProfilerHUD::Report(const std::vector<CustomMetricAggregate>& metrics) const {
    const HeapFigures heap = MeasureHeap();
    // Averages the durations and then inverts: frames of 0.01 s and 0.03 s average 0.02 s, so 50
    // FPS, where the mean of their rates would claim about 67.
    const double fps = _frameSeconds.IsEmpty() ? 0.0 : 1.0 / _frameSeconds.Average();
    std::string text = "<b><color=lime>Profiler HUD</color></b>\n";
    text += fmt::format("FPS: <b>{:.0f}</b> (min {:.0f} max {:.0f})\n", fps, _minFps.value_or(0.f), _maxFps);
    text +=
        fmt::format("Alloc/frame: {} avg({}) {} cumulative {}\n", FormatBytes(_allocations.Last()),
                    _settings.AllocSamples, FormatBytes(_allocations.Average()), FormatBytes(_allocatedSinceEnabled));
    text += fmt::format("Allocated Total: {}  Reserved: {}  Small Blocks: {}\n", FormatBytes(heap.Allocated),
                        FormatBytes(heap.Reserved), FormatBytes(heap.SmallBlocks));
    text += metrics.empty() ? "Custom Metrics:\n  (none)" : "Custom Metrics:";
    for (const CustomMetricAggregate& metric : metrics) {
        const SampleWindow& totals = metric.Totals;
        text += fmt::format("\n  {}: l {:.3f} | avg {:.3f} | min {:.3f} | max {:.3f} | n={:.2f}/frame", metric.Name,
                            totals.Last(), totals.Average(), totals.Min(), totals.Max(), metric.Calls.Average());
    }
    return text;
}

} // namespace Corvel
