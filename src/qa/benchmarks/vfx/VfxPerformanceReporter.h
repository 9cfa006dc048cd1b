#pragma once

#include "qa/performance/FrameTimings.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

class Label;

/// Which value of a frame's timing a median is taken over.
enum class TimingField : std::uint8_t { CpuFrameTime, CpuMainThread, CpuPresentWait, CpuRenderThread, Gpu };

/// Which phases of an effect are measured.
enum class TestMode { IdleAndActive, Idle, Active };

/// The medians of one phase of one effect, in milliseconds; all 0 without samples.
struct PhaseResult {
    int SampleCount = 0;
    float MedianFrameTimeMs = 0.f;
    float MedianMainThreadMs = 0.f;
    float MedianPresentWaitMs = 0.f;
    float MedianRenderThreadMs = 0.f;
    float MedianGpuMs = 0.f;
};

struct EntryReport {
    std::string Name;
    PhaseResult Idle;
    PhaseResult Active;
};

/// The frames of one phase, as they were sampled.
struct RawPhaseData {
    std::string EntryName;
    /// "Idle" or "Active".
    std::string Phase;
    std::vector<FrameTimingRecord> Timings;
    int Count = 0;
};

/// Gathers the effect analyser's frame timings, reduces each phase to medians, and at the end of a run reports them
/// three ways: one log message, a rich text for the analyser's label, and CSV files in the data folder. Each effect
/// is compared with the run's control, when it has one.
class VfxPerformanceReporter {
public:
    static constexpr int SampleCapacity = 4096;

    VfxPerformanceReporter();
    ~VfxPerformanceReporter();
    VfxPerformanceReporter(const VfxPerformanceReporter&) = delete;
    VfxPerformanceReporter& operator=(const VfxPerformanceReporter&) = delete;

    bool IsSessionActive() const { return _isSessionActive; }
    int SampleCount() const { return _sampleCount; }

    void BeginSession(int entryCount);
    void StartSampling();
    /// Once a frame. It allocates nothing.
    void CaptureSample();
    PhaseResult StopSampling();
    RawPhaseData CreatePhaseSnapshot(std::string entryName, std::string phase) const;
    void AddRawPhase(RawPhaseData rawPhase);
    void AddReport(EntryReport report);
    /// A control index outside the reports means no control. Answers the files written, in order; a file that
    /// cannot be written throws, and those before it stay.
    std::vector<std::filesystem::path> FinalizeReport(Label* metricsLabel, const std::string& settingsId,
                                                      int controlReportIndex, TestMode testMode);

    PhaseResult ComputePhaseResult(std::span<const FrameTimingRecord> timings, int count);
    float ComputeMedian(std::span<const FrameTimingRecord> timings, int count, TimingField field);

    static std::string FormatDelta(float delta);
    static std::string FormatDeltaRich(float delta);
    static std::string BuildTextReport(const std::vector<EntryReport>& reports, const EntryReport* control,
                                       bool hasIdle, bool hasActive);
    static std::string BuildDisplayReport(const std::vector<EntryReport>& reports, const EntryReport* control,
                                          bool hasIdle, bool hasActive);
    static std::string BuildPhaseCsv(const std::vector<EntryReport>& reports, const EntryReport* control,
                                     std::string_view phase);
    static std::string BuildRawPhaseCsv(const std::vector<RawPhaseData>& rawPhases, std::string_view phase);
    static std::string GetReportDeviceId();

private:
    std::vector<std::filesystem::path> LogReport(const EntryReport* control, Label* metricsLabel,
                                                 const std::string& settingsId, TestMode testMode);

    FrameTimingRecord _frameTimings;
    std::vector<FrameTimingRecord> _timingBuffer;
    std::vector<float> _sortBuffer;
    int _sampleCount = 0;
    bool _sampling = false;
    std::vector<EntryReport> _reports;
    std::vector<RawPhaseData> _rawFrameData;
    bool _isSessionActive = false;
};

} // namespace Corvel
