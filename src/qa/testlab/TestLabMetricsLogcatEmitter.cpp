/*
 * Turns lab measurements into log lines of name=value fields or bracketed thermal samples. The
 * methods ending in Lines build and return text without logging, and the Emit methods pass their
 * result to the log as Info messages. Frame times are the involved case: they are converted to
 * milliseconds and split over several lines when they would exceed the line budget. No state is
 * kept between calls, so the caller supplies the context, segment and part numbers that tie lines
 * together.
 */
#include "qa/testlab/TestLabMetricsLogcatEmitter.h"

#include "engine/data/FormatText.h"
#include "engine/data/Numbers.h"
#include "engine/runtime/Log.h"
#include "qa/testlab/TestLabThermalProvider.h"

namespace Corvel {
namespace {

constexpr std::string_view FrameTag = "TESTLAB_PERF_FRAME";
constexpr std::string_view FrameField = "ms";
/// Room kept for one more value and its comma.
constexpr int ValueRoom = 9;
/// The chunk numbers that the header's length is reserved for.
constexpr int LargestChunkNumber = 99;
// Frame times arrive in seconds: 0.0167 is written as 16.70.
constexpr float MsPerSecond = 1000.f;

// A negative value stands for a missing reading. Zero is a real reading and is formatted.
std::string OrNotAvailable(float value, std::string_view pattern) {
    return value < 0.f ? "N/A" : Numbers::Format(value, pattern);
}

// Must keep the same fields as EstimateFrameHeaderLength, or the budget computed from that
// estimate no longer fits the real line. The chunk pair is index and total, and is left out when
// the values fit on one line.
std::string FrameHeader(std::string_view context, int segment, int part, bool finalFlush,
                        std::optional<std::pair<int, int>> chunk) {
    std::string header = FormatText("{0}|context={1}|segment={2}|part={3}", FrameTag, context, segment, part);
    header += finalFlush ? "|final=1" : "";
    if (chunk) {
        header += FormatText("|chunk={0}|chunks={1}", chunk->first, chunk->second);
    }
    return header + "|" + std::string(FrameField) + "=";
}

// Info is the one log type that the bridge's lab log listener copies to its file.
void WriteAll(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        Log::Info(line);
    }
}

} // namespace

// With 30 s, 31.5 and a headroom of -1 in context "menu" this gives "[PERF_THERMAL|menu] ( 30 ,
// 31.50 )" and "[PERF_THERMAL_HEADROOM|menu] ( 30 , N/A )". Both openings match the thermal prefix
// that the bridge's listener looks for.
std::vector<std::string> TestLabMetricsLogcatEmitter::ThermalSampleLines(std::string_view context, int elapsedSeconds,
                                                                         float batteryTemp, float headroom) {
    constexpr std::string_view Line = "[{0}|{1}] ( {2} , {3} )";
    return {
        FormatText(Line, "PERF_THERMAL", context, elapsedSeconds, OrNotAvailable(batteryTemp, "F2")),
        FormatText(Line, "PERF_THERMAL_HEADROOM", context, elapsedSeconds, OrNotAvailable(headroom, "F3")),
    };
}

std::vector<std::string> TestLabMetricsLogcatEmitter::SummaryLines(const TestLabMetricsPhaseResult& result) {
    std::string line = "TESTLAB_PERF";
    // Appends in call order, so the order of the calls below is the order of the fields in the
    // line.
    const auto add = [&line](std::string_view name, std::string_view value) {
        line += FormatText("|{0}={1}", name, value);
    };
    add("context", result.Context);
    add("gfx_api", result.GraphicsApi);
    add("device", result.Device);
    add("gpu", result.Gpu);
    add("median_fps", Numbers::Format(result.MedianFps, "F1"));
    add("avg_fps", Numbers::Format(result.AvgFps, "F1"));
    add("p90_ms", Numbers::Format(result.P90Ms, "F2"));
    add("p95_ms", Numbers::Format(result.P95Ms, "F2"));
    add("p99_ms", Numbers::Format(result.P99Ms, "F2"));
    add("bad_pct", Numbers::Format(result.BadPct, "F1"));
    add("terrible_pct", Numbers::Format(result.TerriblePct, "F1"));
    add("thermal_max", TestLabThermalProvider::ThermalStatusToString(result.ThermalMax));
    // Measurements that a device may not provide go through OrNotAvailable, so their fields stay
    // in the line as N/A instead of disappearing.
    add("battery_temp_max", OrNotAvailable(result.BatteryTempMax, "F1"));
    add("thermal_headroom_max", OrNotAvailable(result.ThermalHeadroomMax, "F3"));
    add("thermal_headroom_avg", OrNotAvailable(result.ThermalHeadroomAvg, "F3"));
    add("cpu_median_ms", OrNotAvailable(result.CpuMedianMs, "F2"));
    add("cpu_p95_ms", OrNotAvailable(result.CpuP95Ms, "F2"));
    add("gpu_median_ms", OrNotAvailable(result.GpuMedianMs, "F2"));
    add("gpu_p95_ms", OrNotAvailable(result.GpuP95Ms, "F2"));
    add("frames", std::to_string(result.FrameCount));
    add("duration_s", Numbers::Format(result.Duration, "F1"));
    // Scenario and cohort are left out entirely when unset, unlike the readings above; a scenario
    // of -1 adds no field.
    if (result.ScenarioNumber > 0) {
        add("scenario", std::to_string(result.ScenarioNumber));
    }
    if (!result.CohortLabel.empty()) {
        add("cohort", result.CohortLabel);
    }
    // The thermal line comes first and repeats the battery maximum with two decimals, where the
    // summary has one: 31.46 appears as 31.46 and as 31.5. The summary text is moved out, so
    // nothing may be added to it after this.
    return {
        FormatText("[PERF_THERMAL|{0}] ( max , {1} )", result.Context, OrNotAvailable(result.BatteryTempMax, "F2")),
        std::move(line),
    };
}

// Counts the chunk fields in every case, so the result is on the high side for a line that needs
// no split. For context "menu", segment 1, part 1, no final flag and chunk 99 of 99 it is 71.
int TestLabMetricsLogcatEmitter::EstimateFrameHeaderLength(std::string_view context, int segment, int part,
                                                           std::string_view fieldName, bool finalFlush, int chunkIndex,
                                                           int chunkCount) {
    const std::string header =
        FormatText("{0}|context={1}|segment={2}|part={3}{4}|chunk={5}|chunks={6}|{7}=", FrameTag, context, segment,
                   part, finalFlush ? "|final=1" : "", chunkIndex, chunkCount, fieldName);
    return static_cast<int>(header.size());
}

std::vector<std::string> TestLabMetricsLogcatEmitter::FramePacingLines(std::string_view context, int segment, int part,
                                                                       std::span<const float> frameTimes,
                                                                       bool finalFlush) {
    if (frameTimes.empty()) {
        return {};
    }
    // The number of chunks is not known until the values are split, so the header is sized for
    // two-digit chunk numbers in advance.
    const int budget = LineBudget - EstimateFrameHeaderLength(context, segment, part, FrameField, finalFlush,
                                                              LargestChunkNumber, LargestChunkNumber);
    // Starts with one empty chunk so that back() is valid for the first value.
    std::vector<std::string> chunks(1);
    for (const float time : frameTimes) {
        // ValueRoom covers a value up to 99999.99 plus its comma. With a budget of 100, a chunk of
        // 91 characters takes another value and one of 92 starts a new chunk. An empty chunk takes
        // its value regardless, so no chunk stays empty even if the budget is tiny.
        if (!chunks.back().empty() && static_cast<int>(chunks.back().size()) + ValueRoom > budget) {
            chunks.emplace_back();
        }
        std::string& chunk = chunks.back();
        chunk += chunk.empty() ? "" : ",";
        chunk += Numbers::Format(time * MsPerSecond, "F2");
    }

    const int count = static_cast<int>(chunks.size());
    std::vector<std::string> lines;
    for (int index = 0; index < count; ++index) {
        // Headers are written in this second pass because each needs the total. Chunks count from
        // 0: three of them are chunk=0, 1 and 2 with chunks=3.
        const auto chunk = count > 1 ? std::optional(std::pair(index, count)) : std::nullopt;
        lines.push_back(FrameHeader(context, segment, part, finalFlush, chunk) + chunks[index]);
    }
    return lines;
}

void TestLabMetricsLogcatEmitter::EmitThermalSample(std::string_view context, int elapsedSeconds, float batteryTemp,
                                                    float headroom) {
    WriteAll(ThermalSampleLines(context, elapsedSeconds, batteryTemp, headroom));
}

void TestLabMetricsLogcatEmitter::EmitSummary(const TestLabMetricsPhaseResult& result) {
    WriteAll(SummaryLines(result));
}

// Writes the half-open range from startIndex up to but not including endIndex: 120 to 180 gives 60
// values. Both indices must lie within frameTimes, since subspan does not check them.
void TestLabMetricsLogcatEmitter::EmitFramePacingRange(std::string_view context, int segment, int part,
                                                       std::span<const float> frameTimes, int startIndex, int endIndex,
                                                       bool finalFlush) {
    // Besides skipping an empty range, this keeps a negative length from reaching subspan, where
    // it would convert to a huge unsigned count.
    if (startIndex >= endIndex) {
        return;
    }
    WriteAll(
        FramePacingLines(context, segment, part, frameTimes.subspan(startIndex, endIndex - startIndex), finalFlush));
}

} // namespace Corvel
