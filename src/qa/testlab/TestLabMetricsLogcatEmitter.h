#pragma once

#include "qa/testlab/TestLabMetricsStatsCalculator.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

/// Writes the lab metrics as the tagged lines that the lab collects from the game's information log, with numbers in
/// the invariant form.
class TestLabMetricsLogcatEmitter {
public:
    /// The platform log cuts longer lines.
    static constexpr int LineBudget = 3800;

    static void EmitThermalSample(std::string_view context, int elapsedSeconds, float batteryTemp, float headroom);
    static void EmitSummary(const TestLabMetricsPhaseResult& result);
    /// The frames from `startIndex` up to `endIndex`, in lines that each fit the platform log.
    static void EmitFramePacingRange(std::string_view context, int segment, int part, std::span<const float> frameTimes,
                                     int startIndex, int endIndex, bool finalFlush);

    // The lines themselves, for the emitters above.
    static std::vector<std::string> ThermalSampleLines(std::string_view context, int elapsedSeconds, float batteryTemp,
                                                       float headroom);
    static std::vector<std::string> SummaryLines(const TestLabMetricsPhaseResult& result);
    static std::vector<std::string> FramePacingLines(std::string_view context, int segment, int part,
                                                     std::span<const float> frameTimes, bool finalFlush);
    static int EstimateFrameHeaderLength(std::string_view context, int segment, int part, std::string_view fieldName,
                                         bool finalFlush, int chunkIndex, int chunkCount);
};

} // namespace Corvel
