/*
 * Collects performance measurements as events arrive and shows them as debug menu labels and as a
 * comma-separated table. Service start creates one list of rows per measured context and
 * subscribes the handlers; each tracked snapshot or finished automated-run report then becomes a
 * row, and loading times, prewarm timings and temperatures are kept beside the rows. The text
 * builders only read this stored state, so a handler changes the members first and then asks the
 * menu to refresh. A one-shot flag links the automated run to the tracked snapshots, so that a
 * run's report can take the place of the next Core snapshot.
 */
#include "qa/performance/PerformanceDebugger.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "engine/data/FormatText.h"
#include "engine/math/Scalar.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/window/GraphicsInfo.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "online/views/profiler/RuntimeProfilerHUD.h"
#include "qa/autorun/AutoRunController.h"
#include "qa/autorun/audit/AutoRunPerfReport.h"
#include "qa/overlays/VandorFPSCounter.h"
#include "qa/performance/CustomProfilerModules.h"
#include "qa/performance/LoadingTimeHistory.h"
#include "qa/performance/MultiplayerBenchmarks.h"
#include "qa/performance/ProfilerMarkerHelper.h"
#include "sdk/analytics/TrackingHelper.h"
#include "sdk/core/diagnostics/QuorvinLog.h"
#include "sdk/tracking/AnalyticsManager.h"
#include "ui/framework/prewarm/UIPrewarmReport.h"
#include "utils/BuildInfo.h"

#include <algorithm>
#include <numeric>

namespace Corvel {

namespace {

constexpr std::string_view NoData = "No data collected";
// Both the context name compared with incoming snapshots and the key under which automated-run
// reports are stored.
constexpr std::string_view CoreContext = "Core";
constexpr float BytesPerMegabyte = 1048576.f;
constexpr float MsPerSecond = 1000.f;
// The desktop has one platform; the table names it as a phone build would name its own.
constexpr std::string_view PlatformName = "Linux";

/// The measured contexts, in the order of the menu and the table.
std::vector<std::string> ContextNames() {
    // These names are also the keys of the metrics map, so a tracked snapshot is stored only if
    // its context string equals one of them exactly. None is left out because it stands for no
    // context.
    std::vector<std::string> names;
    for (const PerformanceTrackingSource source : Enum::Values<PerformanceTrackingSource>()) {
        if (source != PerformanceTrackingSource::None) {
            names.emplace_back(Enum::Name(source));
        }
    }
    return names;
}

// Turns the lowest frame rate into the longest frame: 20 FPS gives 50 ms. A rate of 0 gives 0, the
// row's mark for an unknown value, instead of a division by zero.
float WorstFrameMsOf(float minimumFps) {
    return minimumFps > 0.f ? MsPerSecond / minimumFps : 0.f;
}

// The clamp comes before the cast because converting an out-of-range floating-point value to an
// 8-bit integer is undefined. 59.6 is stored as 60, and 300 as 255.
std::uint8_t RoundFps(double fps) {
    return static_cast<std::uint8_t>(std::clamp(Math::Round(fps), 0.0, 255.0));
}

// Takes a pointer to a member, so one template averages the float, int and 8-bit fields alike. The
// rows must not be empty, since the sum is divided by their count; callers check that first.
template <class Field>
float Mean(const std::vector<PerformanceMetrics>& rows, Field field) {
    float sum = 0.f;
    for (const PerformanceMetrics& row : rows) {
        sum += static_cast<float>(row.*field);
    }
    return sum / static_cast<float>(rows.size());
}

/// The mean as whole megabytes.
float MeanMegabytes(const std::vector<PerformanceMetrics>& rows, float PerformanceMetrics::* field) {
    // Truncates instead of rounding: a mean of 1.9 MB becomes 1, and one below a megabyte becomes
    // 0.
    return std::trunc(Mean(rows, field) / BytesPerMegabyte);
}

// Leaves out the first entry, and so needs at least two: with one entry the divisor would be 0.
// For 5000, 1200 and 1301 it divides 2501 by 2 and returns 1250. The 64-bit start value keeps the
// sum of many loads from overflowing an int.
int MeanOfLaterLoads(const std::vector<int>& history) {
    const auto sum = std::accumulate(history.begin() + 1, history.end(), std::int64_t{0});
    return static_cast<int>(sum / (std::ssize(history) - 1));
}

// Two cases end in the same placeholder: no sample has been taken yet, or one was taken on a
// machine that reports no battery temperature.
std::string TemperatureText(const DeviceThermalSample& sample, bool hasSample, std::string_view pattern) {
    if (!hasSample || !sample.HasBatteryTemperature()) {
        return std::string(NoData);
    }
    return Numbers::Format(sample.BatteryTemperatureCelsius, pattern);
}

} // namespace

std::string PerformanceDebugger::FormatLoadingTime(int ms) {
    if (ms < 1000) {
        return FormatText("{0} ms", ms);
    }
    // The division is done in float to keep the fraction, so 1250 reads as 1.25 s.
    return FormatText("{0:0.##} s", static_cast<float>(ms) / MsPerSecond);
}

// Charges each counted frame exactly 1 / fpsThreshold seconds, however long it really lasted. With
// 30 frames, a threshold of 20 and 60 seconds, that is 1.5 s out of 60 s, or 2.5 percent. A
// duration of zero or less returns 0 rather than dividing by it.
float PerformanceDebugger::ComputeFaultyFrameRatio(int frameCount, int fpsThreshold, float durationSeconds) {
    if (durationSeconds <= 0.f) {
        return 0.f;
    }
    return static_cast<float>(frameCount) / static_cast<float>(fpsThreshold) / durationSeconds * 100.f;
}

void PerformanceDebugger::OnServiceInitialize() {
    // The lists must exist before the first snapshot arrives, because OnTrackPerformanceMetrics
    // looks a context up and never adds one. Reserving the full row limit also spares the lists
    // from reallocating later.
    for (const std::string& context : ContextNames()) {
        _performanceMetricsPerContext[context].reserve(MaxRowsPerContext);
    }
    Sdk::AnalyticsEvents& events = Sdk::AnalyticsManager::Events();
    events.OnGameInteractableEvent.Subscribe(this, &PerformanceDebugger::OnGameInteractable);
    events.OnTrackPerformanceMetricsEvent.Subscribe(this, &PerformanceDebugger::OnTrackPerformanceMetrics);
    AutoRunController::CoreDebuggerSnapshotSuppressed.Subscribe(
        this, &PerformanceDebugger::OnAutoRunCoreDebuggerSnapshotSuppressed);
    AutoRunController::CoreDebuggerSnapshotSuppressionCancelled.Subscribe(
        this, &PerformanceDebugger::OnAutoRunCoreDebuggerSnapshotSuppressionCancelled);
    AutoRunController::CoreDebuggerReportReady.Subscribe(this, &PerformanceDebugger::OnAutoRunCoreDebuggerReportReady);
    EventBus::UIPrewarmCompleted.Subscribe(this, &PerformanceDebugger::OnPrewarmCompleted);
    VandorDebugger::TryAdd(this, "Performance", 0);
    // Only a stored true needs work, since the mode starts switched off. The setter is called
    // directly, so the stored value is not written again.
    if (VandorStorage::GetBool(ProfilingNoiseKey)) {
        SetProfilingMode(true);
    }
}

// Undoes each event subscription made in OnServiceInitialize. The events are reached through
// static members and the analytics manager, not owned here, so a handler added there needs its
// counterpart here.
void PerformanceDebugger::Dispose() {
    _performanceMetricsPerContext.clear();
    Sdk::AnalyticsEvents& events = Sdk::AnalyticsManager::Events();
    events.OnGameInteractableEvent.Unsubscribe(this, &PerformanceDebugger::OnGameInteractable);
    events.OnTrackPerformanceMetricsEvent.Unsubscribe(this, &PerformanceDebugger::OnTrackPerformanceMetrics);
    AutoRunController::CoreDebuggerSnapshotSuppressed.Unsubscribe(
        this, &PerformanceDebugger::OnAutoRunCoreDebuggerSnapshotSuppressed);
    AutoRunController::CoreDebuggerSnapshotSuppressionCancelled.Unsubscribe(
        this, &PerformanceDebugger::OnAutoRunCoreDebuggerSnapshotSuppressionCancelled);
    AutoRunController::CoreDebuggerReportReady.Unsubscribe(this,
                                                           &PerformanceDebugger::OnAutoRunCoreDebuggerReportReady);
    EventBus::UIPrewarmCompleted.Unsubscribe(this, &PerformanceDebugger::OnPrewarmCompleted);
}

void PerformanceDebugger::Refresh() {
    VandorDebugger::TryRefresh(this);
}

// Null means the context is unknown, while an empty list means it is known but has no rows yet;
// callers that average must rule out both. The pointer leads into the map itself, so it must not
// be kept past Dispose, which clears the map.
const std::vector<PerformanceMetrics>* PerformanceDebugger::MetricsOf(const std::string& context) const {
    const auto found = _performanceMetricsPerContext.find(context);
    return found != _performanceMetricsPerContext.end() ? &found->second : nullptr;
}

void PerformanceDebugger::OnTrackPerformanceMetrics(const Sdk::PerformanceMetricsAnalyticsInfo& info) {
    // Drops one Core snapshot after the automated run has announced the suppression; the run's own
    // row comes through OnAutoRunCoreDebuggerReportReady. The flag is cleared on use, so the Core
    // snapshot after that counts again. Snapshots of other contexts pass through and leave the
    // flag set.
    if (_suppressNextCoreSnapshot && info.MeasurementContext == CoreContext) {
        _suppressNextCoreSnapshot = false;
        return;
    }
    const auto found = _performanceMetricsPerContext.find(info.MeasurementContext);
    if (found != _performanceMetricsPerContext.end()) {
        std::vector<PerformanceMetrics>& rows = found->second;
        // A full context keeps its first 32 rows and ignores later ones, so its means stop
        // changing from then on.
        if (std::ssize(rows) >= MaxRowsPerContext) {
            return;
        }
        const Sdk::ContinuousMetrics& frames = info.Frames;
        // Memory is stored in bytes, as the megabyte helpers expect. The frame counts are kept
        // next to the ratios derived from them because the summary prints both.
        rows.push_back({
            .ManagedMemoryUsage = static_cast<float>(info.Device.MemoryUsage),
            .SystemMemoryUsage = static_cast<float>(info.Device.SystemMemoryUsage),
            .BadFramesRatio = ComputeFaultyFrameRatio(frames.BadFrames, BadFrameFps, frames.Duration),
            .TerribleFramesRatio = ComputeFaultyFrameRatio(frames.TerribleFrames, TerribleFrameFps, frames.Duration),
            .WorstFrameMs = WorstFrameMsOf(frames.MinFps),
            .BadFrames = frames.BadFrames,
            .TerribleFrames = frames.TerribleFrames,
            .AverageFPS = RoundFps(frames.AvgFps),
        });
    }
    Refresh();
}

void PerformanceDebugger::OnAutoRunCoreDebuggerReportReady(const AutoRunPerfReport& report) {
    std::vector<PerformanceMetrics>& rows = _performanceMetricsPerContext[std::string(CoreContext)];
    // Reports share the row limit with the tracked snapshots, and one that is not finalized adds
    // nothing.
    if (std::ssize(rows) >= MaxRowsPerContext || !report.IsFinalized) {
        return;
    }
    const auto mean = [&report](PerfChannel channel) { return static_cast<float>(report.Stats[channel].Mean); };
    // The report's memory means are in megabytes, so they are scaled up to the bytes that the
    // other rows use: 512 becomes 536870912. Without this, MeanMegabytes would average two
    // different units.
    rows.push_back({
        .ManagedMemoryUsage = mean(PerfChannel::ManagedMemMb) * BytesPerMegabyte,
        .SystemMemoryUsage = mean(PerfChannel::SystemMemMb) * BytesPerMegabyte,
        .BadFramesRatio = ComputeFaultyFrameRatio(report.BadFrames, BadFrameFps, report.DurationSeconds),
        .TerribleFramesRatio = ComputeFaultyFrameRatio(report.TerribleFrames, TerribleFrameFps, report.DurationSeconds),
        .WorstFrameMs = WorstFrameMsOf(static_cast<float>(report.Stats[PerfChannel::Fps].Min)),
        .BadFrames = report.BadFrames,
        .TerribleFrames = report.TerribleFrames,
        .AverageFPS = RoundFps(report.Stats[PerfChannel::Fps].Mean),
    });
    Refresh();
}

// Holds at most one pending skip, not a count: a second announcement before the next Core snapshot
// changes nothing.
void PerformanceDebugger::OnAutoRunCoreDebuggerSnapshotSuppressed() {
    _suppressNextCoreSnapshot = true;
}

// Withdraws the pending skip, so the next Core snapshot is stored as usual. If that skip has
// already been used up, this has no effect.
void PerformanceDebugger::OnAutoRunCoreDebuggerSnapshotSuppressionCancelled() {
    _suppressNextCoreSnapshot = false;
}

// The duration loses its fraction in the cast to whole milliseconds. It is appended before the
// history is read back, so the copy held here already includes the current launch.
void PerformanceDebugger::OnGameInteractable(const Sdk::LoadingTimeAnalyticsInfo& info) {
    _currentLoadingTime = static_cast<int>(info.duration);
    LoadingTimeHistory::Append(_currentLoadingTime);
    _loadingTimeHistory = LoadingTimeHistory::GetAll();
    Refresh();
}

void PerformanceDebugger::OnPrewarmCompleted(const UIPrewarmReport& report) {
    // The negative start value means that no prewarm has been reported. Only the first report sets
    // the total, while the views of later reports are still added to the list below.
    if (_uiPrewarmTime < 0) {
        _uiPrewarmTime = static_cast<int>(report.TotalMs);
    }
    for (const UIPrewarmTiming& timing : report.Timings) {
        _prewarmTimings.push_back({timing.Name, timing.ElapsedMs});
    }
    Refresh();
}

// Overwrites any earlier start sample. The flag is kept apart from the sample so that the texts
// can tell a sample without a temperature from no sample at all.
void PerformanceDebugger::SampleStartThermal() {
    _startThermalSnapshot = DeviceThermalProbe::Sample();
    _hasStartThermalSnapshot = true;
}

void PerformanceDebugger::SampleEndThermal() {
    _endThermalSnapshot = DeviceThermalProbe::Sample();
    _hasEndThermalSnapshot = true;
}

void PerformanceDebugger::SetProfilingMode(bool enabled) {
    // Needed for more than speed: enabling twice would save the already silenced switches as the
    // earlier state, and disabling could then no longer bring the real values back.
    if (_isProfilingModeEnabled == enabled) {
        return;
    }
    // The desktop has no native bridge: the SDK's own bare messages stand for its debug output.
    if (enabled) {
        _jniDebugBeforeProfilingMode = Sdk::QuorvinLog::RuntimeQuorvinLogEnabled;
        _cmpLogsBeforeProfilingMode = Sdk::QuorvinLogConsent::RuntimeQuorvinLogEnabled;
        Sdk::QuorvinLog::RuntimeQuorvinLogEnabled = false;
        Sdk::QuorvinLogConsent::RuntimeQuorvinLogEnabled = false;
    } else {
        // Restores the values saved on enabling, so a change made to either switch while the mode
        // was on is overwritten.
        Sdk::QuorvinLog::RuntimeQuorvinLogEnabled = _jniDebugBeforeProfilingMode;
        Sdk::QuorvinLogConsent::RuntimeQuorvinLogEnabled = _cmpLogsBeforeProfilingMode;
    }
    _isProfilingModeEnabled = enabled;
}

bool PerformanceDebugger::IsLockstepStatsActive() {
    const Handle<RuntimeProfilerHUD> overlay = RuntimeProfilerHUD::Instance();
    // A HUD that exists on an inactive node, or below an inactive parent, counts as off.
    return overlay && overlay->Owner().ActiveInHierarchy();
}

void PerformanceDebugger::SetLockstepStatsActive(bool enabled) {
    Handle<RuntimeProfilerHUD> overlay = RuntimeProfilerHUD::Instance();
    if (!overlay) {
        // The instance handle can be empty while a HUD still sits in the scene switched off.
        // Searching inactive nodes too finds that one, so that no second HUD is created.
        overlay = Scenes::FindFirst<RuntimeProfilerHUD>(Search::IncludeInactive);
    }
    if (enabled) {
        if (overlay) {
            overlay->Owner().SetActive(true);
        } else {
            Node::Create("RuntimeProfilerHUD").Add<RuntimeProfilerHUD>();
        }
    } else if (overlay) {
        // Only deactivates the node, which leaves the HUD in place for the next time it is
        // switched on. Switching off when there is no HUD does nothing.
        overlay->Owner().SetActive(false);
    }
}

// For a history of 4200, 1800 and 2200 ms it gives 4.2 s as the first load and 2 s for the later
// ones. The middle line is left out while there is a single entry, as MeanOfLaterLoads needs two.
std::string PerformanceDebugger::BuildLoadingTimeText() const {
    if (_loadingTimeHistory.empty()) {
        return std::string(NoData);
    }
    std::string text = "1st: " + FormatLoadingTime(_loadingTimeHistory.front()) + "\n";
    if (_loadingTimeHistory.size() >= 2) {
        text += "2nd+: " + FormatLoadingTime(MeanOfLaterLoads(_loadingTimeHistory)) + "\n";
    }
    return text + "Current: " + FormatLoadingTime(_currentLoadingTime);
}

std::string PerformanceDebugger::BuildContextSummary(const std::string& context) const {
    const std::vector<PerformanceMetrics>* rows = MetricsOf(context);
    // Must come before any call to Mean, which divides by the number of rows.
    if (rows == nullptr || rows->empty()) {
        return std::string(NoData);
    }
    float worst = 0.f;
    float systemSum = 0.f;
    for (const PerformanceMetrics& row : *rows) {
        // The worst frame is the maximum over the rows, unlike the other figures, which are means.
        // Rows with an unknown worst frame hold 0 and so never raise it.
        worst = std::max(worst, row.WorstFrameMs);
        systemSum += row.SystemMemoryUsage;
    }
    std::string text =
        FormatText("FPS: {0:0.##} | Worst: {1:0}ms\n", Mean(*rows, &PerformanceMetrics::AverageFPS), worst);
    text += FormatText("Bad: {0:0.##}% ({1:0.#}), Terrible: {2:0.##}% ({3:0.#})\n",
                       Mean(*rows, &PerformanceMetrics::BadFramesRatio), Mean(*rows, &PerformanceMetrics::BadFrames),
                       Mean(*rows, &PerformanceMetrics::TerribleFramesRatio),
                       Mean(*rows, &PerformanceMetrics::TerribleFrames));
    text += FormatText("GC: {0:0.##} MB, ", MeanMegabytes(*rows, &PerformanceMetrics::ManagedMemoryUsage));
    // The sum stays 0 when no row knows its system memory, and the text then says so instead of
    // showing 0 MB.
    if (systemSum > 0.f) {
        text += FormatText("Total: {0:0.##} MB", MeanMegabytes(*rows, &PerformanceMetrics::SystemMemoryUsage));
    } else {
        text += "Total: N/A";
    }
    return text;
}

// Each line is a label and a value, both followed by a comma. Missing data still gets its lines,
// so the table always has five lines plus three per context, and tables from different machines
// line up row by row. The temperatures come from the stored samples; nothing is measured here.
std::string PerformanceDebugger::BuildMetricsTableString(const std::string& buildVersion) const {
    std::string table = std::string(PlatformName) + ": " + DeviceInfo::Model() + "," + buildVersion + ",\n";
    table += "Start Temperature (C)," + TemperatureText(_startThermalSnapshot, _hasStartThermalSnapshot, "0.0") + ",\n";
    table += "End Temperature (C)," + TemperatureText(_endThermalSnapshot, _hasEndThermalSnapshot, "0.0") + ",\n";
    if (_loadingTimeHistory.empty()) {
        table += "1st Loading time (s),No data collected,\n2nd+ Loading time (s),No data collected,\n";
    } else {
        table += "1st Loading time (s)," + FormatLoadingTime(_loadingTimeHistory.front()) + ",\n";
        table += _loadingTimeHistory.size() < 2
                     ? std::string("2nd+ Loading time (s),No data collected,\n")
                     : "2nd+ Loading time (s)," + FormatLoadingTime(MeanOfLaterLoads(_loadingTimeHistory)) + ",\n";
    }
    for (const std::string& context : ContextNames()) {
        const std::vector<PerformanceMetrics>* rows = MetricsOf(context);
        if (rows == nullptr || rows->empty()) {
            // These labels must match those of the filled rows below, or a context would change
            // its row names once it has data.
            for (const char* row : {" FPS,", " Frames (bad/terrible),", " Memory (MB),"}) {
                table += context + row + std::string(NoData) + ",\n";
            }
            continue;
        }
        table += FormatText("{0} FPS,{1:0.##},\n", context, Mean(*rows, &PerformanceMetrics::AverageFPS));
        table += FormatText("{0} Frames (bad/terrible),{1:0.##} / {2:0.##},\n", context,
                            Mean(*rows, &PerformanceMetrics::BadFramesRatio),
                            Mean(*rows, &PerformanceMetrics::TerribleFramesRatio));
        const float managed = MeanMegabytes(*rows, &PerformanceMetrics::ManagedMemoryUsage);
        const float system = MeanMegabytes(*rows, &PerformanceMetrics::SystemMemoryUsage);
        // The mean is already cut to whole megabytes here, and 0 prints as N/A.
        table += system > 0.f ? FormatText("{0} Memory (MB),{1:0.##} / {2:0.##},\n", context, managed, system)
                              : FormatText("{0} Memory (MB),{1:0.##} / N/A,\n", context, managed);
    }
    return table;
}

// Carries the unit in each value, whereas the table has it in the row label and passes a pattern
// without one.
std::string PerformanceDebugger::ThermalSamplesText() const {
    return "Start: " + TemperatureText(_startThermalSnapshot, _hasStartThermalSnapshot, "0.00 °C") +
           "\nEnd: " + TemperatureText(_endThermalSnapshot, _hasEndThermalSnapshot, "0.00 °C");
}

std::vector<ListFieldItem> PerformanceDebugger::PrewarmItems() const {
    if (_prewarmTimings.empty()) {
        return {ListFieldItem("Status", "No UI views prewarmed")};
    }
    std::vector<ListFieldItem> items;
    for (std::size_t index = 0; index < _prewarmTimings.size(); ++index) {
        const PrewarmTiming& timing = _prewarmTimings[index];
        // The position is passed along with the name because timings add up over several reports,
        // where the same view name can occur twice.
        items.emplace_back(timing.ViewName, FormatLoadingTime(static_cast<int>(timing.ElapsedMs)),
                           std::to_string(index));
    }
    return items;
}

void PerformanceDebugger::CopyMetricsTable() {
    // The end sample has to be taken before the table is built, since the builder reads the stored
    // sample. The end temperature is therefore that of the moment of copying, and the refresh
    // brings it to the label as well.
    SampleEndThermal();
    Clipboard::SetText(BuildMetricsTableString(FormatText("{0} ({1})", Application::Version, BuildInfo::Number)));
    Refresh();
}

void PerformanceDebugger::DrawDebuggerMenu(FieldGroup& group) {
    using CustomProfilerModules::ThermalProfilerModule;
    using CustomProfilerModules::VandorProfilerModule;
    // The first drawing of the section fixes the start temperature. Later redraws keep it, and
    // only the resample button replaces it.
    if (!_hasStartThermalSnapshot) {
        SampleStartThermal();
    }
    group.ToggleField("Vandor Profiler Module", VandorProfilerModule::Enabled);
    group.ToggleField("Thermal Profiler Module", ThermalProfilerModule::Enabled);
    group.LabelField("", [] {
        return FormatText("Graphics API : {0} on {1} chipset", GraphicsInfo::ApiName(), GraphicsInfo::DeviceName());
    });
    // The labels get callbacks instead of finished text, so each one builds its text from the
    // members when it is called.
    group.LabelField("Loading Time", [this] { return BuildLoadingTimeText(); });
    group.LabelField("UI Prewarm Time:",
                     [this] { return _uiPrewarmTime < 0 ? std::string(NoData) : FormatLoadingTime(_uiPrewarmTime); });
    group.ListField("UI Prewarmed Views", PrewarmItems(), 1, {}, [this] { return PrewarmItems(); });
    for (const std::string& context : ContextNames()) {
        // The context is captured by value because the loop's names are gone by the time the
        // callback runs.
        group.LabelField(context, [this, context] { return BuildContextSummary(context); });
    }
    group.LabelField("Thermal Samples", [this] { return ThermalSamplesText(); });
    group.ButtonField("Resample Start Temperature", [this] {
        SampleStartThermal();
        Refresh();
    });
    group.ButtonField("Copy metrics CSV table", [this] { CopyMetricsTable(); });
    group.ButtonField("Toggle FPS counter", [] {
        // Existence is checked at the press, so the button also behaves correctly if the counter
        // was created or destroyed elsewhere.
        if (VandorFPSCounter::Exists()) {
            VandorFPSCounter::Destroy();
        } else {
            VandorFPSCounter::Create();
        }
    });
    group.ToggleField("Disable Profiling Noise", _isProfilingModeEnabled, [this](bool enabled) {
        SetProfilingMode(enabled);
        // Stored under the key that OnServiceInitialize reads, so the choice is applied again at
        // the next start.
        VandorStorage::SetBool(ProfilingNoiseKey, enabled);
    });
    group.ToggleField("Lockstep Stats HUD", IsLockstepStatsActive(), &PerformanceDebugger::SetLockstepStatsActive);
    group.ButtonField("[Benchmark][MP] AddZonePoints", [] { MultiplayerBenchmarks::AddZonePoints(); });
    group.ToggleField("Profiler Markers", _profilerMarkersEnabled, [this](bool enabled) {
        // SetEnabled has an empty body in this build, so this member is what remembers the
        // position of the toggle.
        _profilerMarkersEnabled = enabled;
        ProfilerMarkerHelper::SetEnabled(enabled);
    });
    group.ToggleField("Profiler Marker Logger", ProfilerMarkerHelper::DebugLoggerEnabled);
    group.ToggleField("UI State Markers", ProfilerMarkerHelper::UIMarkersEnabled);
}

} // namespace Corvel
