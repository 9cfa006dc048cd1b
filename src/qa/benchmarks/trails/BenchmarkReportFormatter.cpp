/*
 * Turns two benchmark results into a table of text with one column for each phase, followed by a
 * one-line verdict. FormatReport builds every line through FormatRow, with small helpers that pick
 * the number format or put "N/D" where a phase has no such measurement. Nothing is kept between
 * calls.
 */
#include "qa/benchmarks/trails/BenchmarkReportFormatter.h"

#include "engine/data/FormatText.h"
#include "qa/benchmarks/trails/FrameMetricsCollector.h"

namespace Corvel {

namespace {

const std::string Rule(50, '-');

// The flag decides, not the values, so that a phase without timings doesn't read as 0.0 ms.
std::string HardwareTimes(const BenchmarkResult& result) {
    return result.HasHardwareTimings ? FormatText("{0:F1}/{1:F1}", result.AvgCpuTimeMs, result.AvgGpuTimeMs)
                                     : std::string("N/D");
}

std::string RenderStat(const BenchmarkResult& result, float value) {
    return result.HasRenderStats ? FormatText("{0:F0}", value) : std::string("N/D");
}

} // namespace

// The columns of 20, 12 and 12 characters and two separators of 3 add up to 50, the length of
// Rule. Change a width and the rule must follow.
std::string BenchmarkReportFormatter::FormatRow(const std::string& label, const std::string& legacyVal,
                                                const std::string& procVal) {
    return FormatText("{0,-20} | {1,-12} | {2,-12}", label, legacyVal, procVal);
}

// Units are steps of 1024: 1023 gives "1023 B" and 1536 gives "1.5 KB". A negative count, as when
// the heap shrank during a phase, falls under the first test and is printed in plain bytes.
std::string BenchmarkReportFormatter::FormatBytes(std::int64_t bytes) {
    if (bytes < 1024) {
        return FormatText("{0} B", bytes);
    }
    if (bytes < 1048576) {
        return FormatText("{0:F1} KB", static_cast<double>(bytes) / 1024.0);
    }
    return FormatText("{0:F1} MB", static_cast<double>(bytes) / 1048576.0);
}

std::string BenchmarkReportFormatter::FormatReport(const BenchmarkResult& legacy, const BenchmarkResult& procedural) {
    const auto row = [](const std::string& label, const std::string& a, const std::string& b) {
        return FormatRow(label, a, b) + "\n";
    };
    // The pointer to member reads the same field from both results, so the two columns of a row
    // can't get out of step.
    const auto both = [&row, &legacy, &procedural](const std::string& label, std::string_view pattern,
                                                   float BenchmarkResult::* field) {
        return row(label, FormatText(pattern, legacy.*field), FormatText(pattern, procedural.*field));
    };
    std::string text = "<b>BENCHMARK REPORT</b>\n" + Rule + "\n";
    text += row("Metric", "Legacy", "Procedural") + Rule + "\n";
    text += both("Avg Frame Time", "{0:F2}ms", &BenchmarkResult::AvgFrameTimeMs);
    text += both("Avg FPS", "{0:F1}", &BenchmarkResult::AvgFps);
    text += both("99% Frame Time", "{0:F2}ms", &BenchmarkResult::Percentile99FrameTimeMs);
    text += both("1% Low FPS", "{0:F1}", &BenchmarkResult::Low1PercentFps);
    text += both("Max Frame Time", "{0:F2}ms", &BenchmarkResult::MaxFrameTimeMs);
    text += row("CPU/GPU (ms)", HardwareTimes(legacy), HardwareTimes(procedural)) + Rule + "\n";
    text += row("Draw Calls", RenderStat(legacy, legacy.AvgDrawCalls), RenderStat(procedural, procedural.AvgDrawCalls));
    text += row("Batches", RenderStat(legacy, legacy.AvgBatches), RenderStat(procedural, procedural.AvgBatches));
    text += row("SetPass Calls", RenderStat(legacy, legacy.AvgSetPassCalls),
                RenderStat(procedural, procedural.AvgSetPassCalls)) +
            Rule + "\n";
    text += row("GC Alloc (total)", FormatBytes(legacy.TotalGcAllocatedBytes),
                FormatBytes(procedural.TotalGcAllocatedBytes));
    // The cast drops the fraction, so 1023.9 bytes a frame is shown as "1023 B".
    text += row("GC Alloc (frame)", FormatBytes(static_cast<std::int64_t>(legacy.GcAllocPerFrameBytes)),
                FormatBytes(static_cast<std::int64_t>(procedural.GcAllocPerFrameBytes)));
    text += row("GC Collections", FormatText("{0}", legacy.GcCollectionCount),
                FormatText("{0}", procedural.GcCollectionCount)) +
            Rule + "\n";
    text += FormatText("Ticks: {0} | Duration: L:{1:F2}s P:{2:F2}s\n", legacy.TotalTicks, legacy.DurationSeconds,
                       procedural.DurationSeconds);
    // The change relative to the legacy phase, in percent: 20 ms against 25 ms gives 25, and 20 ms
    // against 15 ms gives -25. A legacy phase without frames has an average of 0, which would
    // otherwise be divided by.
    const float delta = legacy.AvgFrameTimeMs != 0.f
                            ? (procedural.AvgFrameTimeMs - legacy.AvgFrameTimeMs) / legacy.AvgFrameTimeMs * 100.f
                            : 0.f;
    text += "\nProcedural is ";
    text += delta > 0.f ? FormatText("<color=red>+{0:F1}% slower</color>", delta)
                        : FormatText("<color=green>{0:F1}% faster</color>", delta);
    text += " than Legacy (avg frame time).\n";
    return text;
}

} // namespace Corvel
