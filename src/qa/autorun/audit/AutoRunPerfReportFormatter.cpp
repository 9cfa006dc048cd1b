/*
 * Writes a report in two forms, as a CSV row with its matching header and as a block of text for
 * the log. Both first make sure that the report's statistics are computed, and both draw their
 * figures through the same helper, so worst and best mean the same in each. Values that are
 * unknown or have no samples become empty cells in the CSV and mostly "n/a" in the text.
 */
#include "qa/autorun/audit/AutoRunPerfReportFormatter.h"

#include "engine/data/FormatText.h"
#include "engine/data/Strings.h"
#include "qa/autorun/audit/AutoRunPerfReport.h"

namespace Corvel::AutoRunPerfReportFormatter {

namespace {

using enum PerfChannel;

// The order must match the array that `StatValues` returns, because names and values are paired by
// index.
constexpr std::array StatNames = {"worst", "best", "median", "mean", "p95"};

std::array<double, StatNames.size()> StatValues(const AutoRunPerfReport& report, PerfChannel channel) {
    const AutoRunPerfStats& stats = report.Stats[channel];
    // For frame rates the lowest value is the worst; for the other channels, such as milliseconds
    // or temperature, it is the highest.
    const bool isHigherBetter = channel == Fps || channel == EffectiveFps;
    return {isHigherBetter ? stats.Min : stats.Max, isHigherBetter ? stats.Max : stats.Min, stats.Median, stats.Mean,
            stats.P95};
}

std::string EscapeCsv(const std::string& text) {
    // Quotes are doubled and the whole cell is wrapped, so that a comma or a line break in it does
    // not split the row. The text a "b" becomes "a ""b""".
    return text.find_first_of(",\"\n\r") == std::string::npos ? text : '"' + Strings::Replace(text, "\"", "\"\"") + '"';
}

std::string FormatIfKnown(float value, std::string_view pattern) {
    // Only a negative value counts as unknown, so a battery at 0 still gets its number.
    return value < 0.f ? "" : Numbers::Format(value, pattern);
}

/// The share of the time that such frames took, at the least.
std::string FaultyFramePercent(int frameCount, int fpsThreshold, float seconds) {
    // A frame below 20 FPS lasts at least 1/20 s. So 30 of them take 1.5 s or more, which is 2.5
    // percent of a 60 s recording. A duration of 0 gives 0.
    return Numbers::Format(seconds > 0.f ? 100.0 * frameCount / fpsThreshold / seconds : 0.0, "0.##");
}

/// The header and a row come from this one list, so that they cannot drift apart.
class CsvTable {
public:
    // The order of these calls is the layout of the file. Adding, renaming or moving a column
    // changes the header, and the next append then sets the existing file aside and starts a new
    // one.
    explicit CsvTable(const AutoRunPerfReport& report) : _report(report) {
        constexpr float MsPerSecond = 1000.f;
        Add("utc_ts", report.UtcTimestampIso);
        Add("scenario", report.ScenarioName);
        Add("duration_s", Numbers::Format(report.DurationSeconds, "F2"));
        AddStats("cpu", CpuMs);
        AddStats("gpu", GpuMs);
        AddStats("render", RenderThreadMs);
        AddStats("presentwait", PresentWaitMs);
        AddStats("fps", Fps);
        AddStats("eff_fps", EffectiveFps);
        AddStats("therm", ThermalState);
        AddStats("headroom", ThermalHeadroom);
        Add("batt_start", FormatIfKnown(report.BatteryLevelStart, "F4"));
        Add("batt_end", FormatIfKnown(report.BatteryLevelEnd, "F4"));
        AddFlag("batt_charging_start", report.BatteryChargingStart);
        AddFlag("batt_charging_end", report.BatteryChargingEnd);
        AddStats("batttemp", BatteryTempC);
        AddStats("memmanaged", ManagedMemMb);
        AddStats("memsystem", SystemMemMb);
        AddStats("colltick", CollisionTickMs);
        AddStats("physics2d", Physics2DMs);
        Add("bad_frames_pct", FaultyFramePercent(report.BadFrames, report.BadFrameFps, report.DurationSeconds));
        Add("terrible_frames_pct",
            FaultyFramePercent(report.TerribleFrames, report.TerribleFrameFps, report.DurationSeconds));
        // An unknown time of -1 ms becomes -0.001 s, which is still negative and leaves the cell
        // empty; 2500 ms becomes 2.50.
        Add("load_1st_s", FormatIfKnown(static_cast<float>(report.FirstLoadingMs) / MsPerSecond, "F2"));
        Add("load_2nd_s", FormatIfKnown(static_cast<float>(report.SecondLoadingMs) / MsPerSecond, "F2"));
        Add("device_model", report.DeviceModel);
        Add("os", report.OperatingSystem);
        Add("engine_version", report.EngineVersion);
        Add("build_guid", report.BuildGuid);
        Add("ads_mode", report.AdsMode);
        Add("collision_arm", report.CollisionArm);
        AddFlag("isolate_io", report.IsolateIo);
        Add("notes", report.Notes);
    }

    std::string Header() const { return Strings::Join(_names, ","); }
    std::string Row() const { return Strings::Join(_cells, ","); }

private:
    // Name and cell are added together, which keeps header and row equally long. Only the cell is
    // escaped, so a name must not contain a comma, a quote or a line break.
    void Add(std::string name, const std::string& value) {
        _names.push_back(std::move(name));
        _cells.push_back(EscapeCsv(value));
    }

    void AddFlag(std::string name, bool value) { Add(std::move(name), value ? "1" : "0"); }

    // Makes five columns, from cpu_worst to cpu_p95 for example. A channel without data still
    // fills its five places with empty cells, or the cells after it would slip under the wrong
    // names.
    void AddStats(const std::string& prefix, PerfChannel channel) {
        const auto values = StatValues(_report, channel);
        for (std::size_t index = 0; index < values.size(); ++index) {
            Add(prefix + '_' + StatNames[index],
                _report.Stats[channel].HasData() ? Numbers::Format(values[index], "F4") : "");
        }
    }

    // A reference, so the report has to live until the constructor is through; after that the
    // table works from its own strings.
    const AutoRunPerfReport& _report;
    std::vector<std::string> _names;
    std::vector<std::string> _cells;
};

// The label is printed as it comes, and the callers pad it with spaces to line up the columns.
std::string StatsLine(const AutoRunPerfReport& report, const std::string& label, PerfChannel channel,
                      std::string_view pattern) {
    if (!report.Stats[channel].HasData()) {
        return ' ' + label + "  n/a\n";
    }
    std::string line = ' ' + label;
    const auto values = StatValues(report, channel);
    for (std::size_t index = 0; index < values.size(); ++index) {
        line += FormatText("  {0} {1}", StatNames[index], Numbers::Format(values[index], pattern));
    }
    return line + '\n';
}

const char* YesOrNo(bool value) {
    return value ? "yes" : "no";
}

std::string Heading(const AutoRunPerfReport& report) {
    const auto count = [&](PerfChannel channel) { return report.Stats[channel].Count; };
    std::string text = FormatText("[AutoRun] Perf Audit — scenario \"{0}\", duration {1:F1}s\n", report.ScenarioName,
                                  report.DurationSeconds);
    text += FormatText(" Samples: cpu={0} gpu={1} render={2} presentWait={3} fps={4} thermState={5} thermHeadroom={6} "
                       "battTemp={7} memManaged={8} memSystem={9}\n",
                       count(CpuMs), count(GpuMs), count(RenderThreadMs), count(PresentWaitMs), count(Fps),
                       count(ThermalState), count(ThermalHeadroom), count(BatteryTempC), count(ManagedMemMb),
                       count(SystemMemMb));
    // Looks at three of the per-frame channels together, so a device that delivers no GPU times
    // does not set off the warning by itself.
    if (count(CpuMs) + count(GpuMs) + count(Fps) == 0) {
        text += " WARNING: no frame samples collected. Verify AutoRun was active long enough.\n";
    }
    return text;
}

std::string BatteryLine(const AutoRunPerfReport& report) {
    const float start = report.BatteryLevelStart;
    const float end = report.BatteryLevelEnd;
    // The line is left out only when both levels are unknown. With one of them known, the other
    // and the delta read "n/a".
    if (start < 0.f && end < 0.f) {
        return {};
    }
    const auto level = [](float value) { return value < 0.f ? "n/a" : FormatText("{0:F0}%", value * 100.f); };
    const std::string delta =
        start < 0.f || end < 0.f ? "n/a" : FormatText("{0}{1:F1}%", end >= start ? "+" : "", (end - start) * 100.f);
    return FormatText(" Battery      start {0}  end {1}  delta {2}  charging {3} → {4}\n", level(start), level(end),
                      delta, YesOrNo(report.BatteryChargingStart), YesOrNo(report.BatteryChargingEnd));
}

std::string FormatAdsMode(const std::string& mode) {
    if (mode == "simulate") {
        return "simulate (SDK on, FS/RV skipped)";
    }
    if (mode == "live") {
        return "live (SDK on)";
    }
    // Other modes pass through as they are, so a new one shows up in the log without a change
    // here.
    return mode.empty() ? "unknown" : mode;
}

} // namespace

std::string CsvHeader() {
    // An empty report is enough, since the names do not depend on its values. The line break is
    // left to the caller, as it is for a row.
    return CsvTable(AutoRunPerfReport()).Header();
}

std::string ToCsvRow(AutoRunPerfReport& report) {
    // Has to precede the table, which reads `Stats` and `Notes`. For a report that is already
    // finished it does nothing, so a row and a log text can be made from the same one in either
    // order.
    report.ComputeStatsAndReleaseSamples();
    return CsvTable(report).Row();
}

std::string ToLogString(AutoRunPerfReport& report, std::string_view csvPath) {
    report.ComputeStatsAndReleaseSamples();
    std::string text = Heading(report);
    text += StatsLine(report, "CPU ms       ", CpuMs, "F2");
    text += StatsLine(report, "GPU ms       ", GpuMs, "F2");
    text += StatsLine(report, "Render thread", RenderThreadMs, "F2");
    text += StatsLine(report, "Present wait ", PresentWaitMs, "F2");
    text += StatsLine(report, "FPS          ", Fps, "F1");
    text += StatsLine(report, "Eff. FPS     ", EffectiveFps, "F1");
    text += StatsLine(report, "Thermal st.  ", ThermalState, "F1");
    text += StatsLine(report, "Headroom     ", ThermalHeadroom, "F2");
    text += BatteryLine(report);
    text += StatsLine(report, "Battery °C   ", BatteryTempC, "F1");
    text += StatsLine(report, "Mem managed MB", ManagedMemMb, "F1");
    text += StatsLine(report, "Mem system MB ", SystemMemMb, "F1");
    text += StatsLine(report, "CollWorld ms ", CollisionTickMs, "F3");
    text += StatsLine(report, "Physics2D ms ", Physics2DMs, "F3");
    text += FormatText(" Collision    {0}\n", report.CollisionArm.empty() ? "unknown" : report.CollisionArm);
    text += FormatText(" Ads          {0}  isolate_io {1}\n", FormatAdsMode(report.AdsMode), YesOrNo(report.IsolateIo));
    // Popup notes are included here, because finishing the report above has merged them into this
    // text.
    if (!report.Notes.empty()) {
        text += FormatText(" Notes        {0}\n", report.Notes);
    }
    return text + FormatText(" Summary CSV  {0}\n---------------\n", csvPath.empty() ? "(not written)" : csvPath);
}

} // namespace Corvel::AutoRunPerfReportFormatter
