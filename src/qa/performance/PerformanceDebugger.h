#pragma once

#include "core/debugger/FieldTypes.h"
#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"
#include "engine/object/Object.h"
#include "qa/performance/DeviceThermalProbe.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corvel {

struct AutoRunPerfReport;
struct UIPrewarmReport;
namespace Sdk {
struct LoadingTimeAnalyticsInfo;
struct PerformanceMetricsAnalyticsInfo;
} // namespace Sdk

/// One measurement of a context: memory in bytes, the bad-frame shares in percent of the measured time.
struct PerformanceMetrics {
    float ManagedMemoryUsage = 0.f;
    /// 0 when unknown.
    float SystemMemoryUsage = 0.f;
    float BadFramesRatio = 0.f;
    float TerribleFramesRatio = 0.f;
    /// 0 when unknown.
    float WorstFrameMs = 0.f;
    int BadFrames = 0;
    int TerribleFrames = 0;
    std::uint8_t AverageFPS = 0;
};

/// The debug menu's "Performance" section: what a tester needs to judge a build on a machine, per measured context,
/// and one button that copies it all as a small table. It also keeps each launch's loading time.
class PerformanceDebugger final : public Object, public IService, public IDebuggable, public IDisposable {
public:
    static constexpr int MaxRowsPerContext = 32;
    static constexpr int BadFrameFps = 20;
    static constexpr int TerribleFrameFps = 6;
    static constexpr const char* ProfilingNoiseKey = "Corvel.Performance.DisableProfilingNoise";

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;
    void Dispose() override;

    void SetProfilingMode(bool enabled);
    void SampleStartThermal();
    void SampleEndThermal();
    std::string BuildMetricsTableString(const std::string& buildVersion) const;
    /// The summary of one context, as its label shows it.
    std::string BuildContextSummary(const std::string& context) const;
    std::string BuildLoadingTimeText() const;

    // What the section hears.
    void OnGameInteractable(const Sdk::LoadingTimeAnalyticsInfo& info);
    void OnTrackPerformanceMetrics(const Sdk::PerformanceMetricsAnalyticsInfo& info);
    void OnAutoRunCoreDebuggerReportReady(const AutoRunPerfReport& report);
    void OnAutoRunCoreDebuggerSnapshotSuppressed();
    void OnAutoRunCoreDebuggerSnapshotSuppressionCancelled();
    void OnPrewarmCompleted(const UIPrewarmReport& report);

    /// "999 ms", "1.5 s".
    static std::string FormatLoadingTime(int ms);
    /// The share of the measured time spent in frames slower than 1 / `fpsThreshold` seconds, in percent.
    static float ComputeFaultyFrameRatio(int frameCount, int fpsThreshold, float durationSeconds);
    static bool IsLockstepStatsActive();
    static void SetLockstepStatsActive(bool enabled);

    const std::vector<PerformanceMetrics>* MetricsOf(const std::string& context) const;

private:
    struct PrewarmTiming {
        std::string ViewName;
        std::int64_t ElapsedMs = 0;
    };

    void Refresh();
    std::vector<ListFieldItem> PrewarmItems() const;
    std::string ThermalSamplesText() const;
    void CopyMetricsTable();

    int _currentLoadingTime = -1;
    int _uiPrewarmTime = -1;
    std::vector<int> _loadingTimeHistory;
    std::vector<PrewarmTiming> _prewarmTimings;
    bool _isProfilingModeEnabled = false;
    bool _jniDebugBeforeProfilingMode = false;
    bool _cmpLogsBeforeProfilingMode = false;
    std::map<std::string, std::vector<PerformanceMetrics>, std::less<>> _performanceMetricsPerContext;
    bool _suppressNextCoreSnapshot = false;
    DeviceThermalSample _startThermalSnapshot;
    DeviceThermalSample _endThermalSnapshot;
    bool _hasStartThermalSnapshot = false;
    bool _hasEndThermalSnapshot = false;
    bool _profilerMarkersEnabled = false;
};

} // namespace Corvel
