/*
 * Condenses the samples of each channel into a few statistics. The samples are sorted in place, so
 * the extremes lie at the ends and percentiles are read by position. Frame times take the same way
 * and are turned into frame rates only afterwards.
 */
#include "qa/autorun/audit/AutoRunPerfReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace Corvel {

namespace {

// Keeps the statistics of an empty channel at 0 instead of infinity.
double Reciprocal(double seconds) {
    return seconds > 0.0 ? 1.0 / seconds : 0.0;
}

} // namespace

// Interpolates between neighbours: for the values 1 to 10 and a share of 0.95, the position is
// 8.55 and the result 9.55. Needs at least one value, since the size less one would wrap around.
double AutoRunPerfStats::Percentile(std::span<const double> sorted, double share) {
    const double position = static_cast<double>(sorted.size() - 1) * share;
    const double below = std::floor(position);
    return std::lerp(sorted[static_cast<std::size_t>(below)], sorted[static_cast<std::size_t>(std::ceil(position))],
                     position - below);
}

AutoRunPerfStats AutoRunPerfStats::ComputeInPlace(std::span<double> samples) {
    if (samples.empty()) {
        return {};
    }
    std::ranges::sort(samples);
    return {
        .Min = samples.front(),
        .Max = samples.back(),
        .Median = Percentile(samples, 0.5),
        .Mean = std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size()),
        .P95 = Percentile(samples, 0.95),
        .Count = static_cast<int>(samples.size()),
    };
}

AutoRunPerfStats AutoRunPerfStats::ComputeFpsFromFrameTimesInPlace(std::span<double> frameTimesSec) {
    const AutoRunPerfStats times = ComputeInPlace(frameTimesSec);
    // The longest frame gives the lowest rate, so the ends swap, and P95 is the rate at the slow
    // end. The mean is frames over time: 0.01 s and 0.03 s give 50, not the 66.7 of averaged
    // rates.
    return {
        .Min = Reciprocal(times.Max),
        .Max = Reciprocal(times.Min),
        .Median = Reciprocal(times.Median),
        .Mean = Reciprocal(times.Mean),
        .P95 = Reciprocal(times.P95),
        .Count = times.Count,
    };
}

void AutoRunPerfReport::ComputeStatsAndReleaseSamples() {
    // A second pass would find the samples moved out and overwrite the statistics with zeros.
    if (std::exchange(IsFinalized, true)) {
        return;
    }
    for (std::size_t index = 0; index < Samples.size(); ++index) {
        const auto channel = static_cast<PerfChannel>(index);
        std::vector<double> samples = std::move(Samples[channel]);
        Stats[channel] = channel == PerfChannel::Fps ? AutoRunPerfStats::ComputeFpsFromFrameTimesInPlace(samples)
                                                     : AutoRunPerfStats::ComputeInPlace(samples);
    }
    for (const PopupNoteEntry& note : std::exchange(PopupNotes, {})) {
        Notes += fmt::format("{}popup {} ({})", Notes.empty() ? "" : "; ",
                             note.PopupType.empty() ? "Unknown" : note.PopupType,
                             note.AutoClosed ? "auto-closed" : "left open");
    }
}

} // namespace Corvel
