/*
 * Reduces sampled frame timings to medians per phase and writes them up as a log message, a rich
 * text and CSV files. A run goes through BeginSession, then for each phase StartSampling, one
 * CaptureSample a frame and StopSampling, and ends with FinalizeReport once the results have been
 * added. All phases share one fixed timing buffer, so raw frames have to be copied out with
 * CreatePhaseSnapshot before the next StartSampling. The session flag records that this object
 * holds a claim on frame timing. The static Build functions work on the reports passed to them and
 * touch no sampling state.
 */
#include "qa/benchmarks/vfx/VfxPerformanceReporter.h"

#include "core/logging/VandorLogger.h"
#include "engine/data/DateTime.h"
#include "engine/data/FormatText.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/text/Label.h"
#include "qa/performance/FrameTimingToggle.h"

#include <algorithm>
#include <utility>

namespace Corvel {

namespace {

constexpr std::string_view Tag = "[VfxPerformanceAnalyzer] ";
constexpr std::string_view IdlePhase = "Idle";
constexpr std::string_view ActivePhase = "Active";
// Half of the last printed decimal: a smaller difference rounds to zero at two decimals.
constexpr float RichDeltaThresholdMs = 0.005f;

double ValueOf(const FrameTimingRecord& record, TimingField field) {
    switch (field) {
    case TimingField::CpuFrameTime:
        return record.CpuFrameTime;
    case TimingField::CpuMainThread:
        return record.CpuMainThreadFrameTime;
    case TimingField::CpuPresentWait:
        return record.CpuMainThreadPresentWaitTime;
    case TimingField::CpuRenderThread:
        return record.CpuRenderThreadFrameTime;
    case TimingField::Gpu:
        return record.GpuFrameTime;
    }
    // Reached only by a value outside the enumerators, since each of those has its own case.
    return 0.0;
}

// Any text other than "Idle" selects the active result, so callers pass one of the two phase
// constants.
const PhaseResult& PhaseOf(const EntryReport& report, std::string_view phase) {
    return phase == IdlePhase ? report.Idle : report.Active;
}

/// The five medians, in the order of the reports' columns.
std::array<float, 5> Medians(const PhaseResult& result) {
    return {result.MedianFrameTimeMs, result.MedianMainThreadMs, result.MedianPresentWaitMs,
            result.MedianRenderThreadMs, result.MedianGpuMs};
}

// The head is itself a format string: its {0} takes the sample count, and the medians follow in a
// second format with its own numbering.
void AppendPhaseLine(std::string& text, std::string_view head, const PhaseResult& result) {
    text += FormatText(head, result.SampleCount) +
            FormatText(" | Frame: med {0:F2}ms | CPU: med {1:F2}ms | PresentWait: med {2:F2}ms | Render: med {3:F2}ms "
                       "| GPU: med {4:F2}ms\n",
                       result.MedianFrameTimeMs, result.MedianMainThreadMs, result.MedianPresentWaitMs,
                       result.MedianRenderThreadMs, result.MedianGpuMs);
}

// Subtracts the control's medians from the entry's, so a positive figure is extra cost: 18.2 ms
// against 16.7 prints as +1.50ms. The column titles pair with Medians by position, so the two
// orders must change together.
void AppendDeltaLine(std::string& text, std::string_view head, const PhaseResult& entry, const PhaseResult& control) {
    const std::array<float, 5> mine = Medians(entry);
    const std::array<float, 5> theirs = Medians(control);
    constexpr std::string_view Columns[] = {"Frame: ", " | CPU: ", " | PresentWait: ", " | Render: ", " | GPU: "};
    text += head;
    for (std::size_t column = 0; column < mine.size(); ++column) {
        text += std::string(Columns[column]) + VfxPerformanceReporter::FormatDelta(mine[column] - theirs[column]);
    }
    text += "\n";
}

// Leaves out the present wait, which the log and the CSV files do carry. Figures are padded to
// eight characters so that their decimal points line up: 16.7 becomes three spaces and 16.70.
void AppendPhaseMetrics(std::string& text, std::string_view label, const PhaseResult& result) {
    text += FormatText("  <b>{0}</b> ({1} samples)\n", label, result.SampleCount);
    text += FormatText("    Frame    {0,8:F2}ms\n", result.MedianFrameTimeMs);
    text += FormatText("    CPU      {0,8:F2}ms\n", result.MedianMainThreadMs);
    text += FormatText("    Render   {0,8:F2}ms\n", result.MedianRenderThreadMs);
    text += FormatText("    GPU      {0,8:F2}ms\n", result.MedianGpuMs);
}

void AppendPhaseDelta(std::string& text, std::string_view label, const PhaseResult& entry, const PhaseResult& control) {
    text += "  <b>" + std::string(label) + "</b>\n";
    text += "    Frame    " +
            VfxPerformanceReporter::FormatDeltaRich(entry.MedianFrameTimeMs - control.MedianFrameTimeMs) + "\n";
    text += "    CPU      " +
            VfxPerformanceReporter::FormatDeltaRich(entry.MedianMainThreadMs - control.MedianMainThreadMs) + "\n";
    text += "    Render   " +
            VfxPerformanceReporter::FormatDeltaRich(entry.MedianRenderThreadMs - control.MedianRenderThreadMs) + "\n";
    text += "    GPU      " + VfxPerformanceReporter::FormatDeltaRich(entry.MedianGpuMs - control.MedianGpuMs) + "\n";
}

// The control is recognised by name, not by position, so a report that bears the control's name
// gets no delta lines.
bool IsCompared(const EntryReport& report, const EntryReport* control) {
    return control != nullptr && report.Name != control->Name;
}

} // namespace

// Both buffers get their full size once, so capturing a sample and sorting for a median work in
// memory that is already there.
VfxPerformanceReporter::VfxPerformanceReporter() : _timingBuffer(SampleCapacity), _sortBuffer(SampleCapacity) {}

VfxPerformanceReporter::~VfxPerformanceReporter() {
    // A run that was cut short leaves its session open; its claim on frame timing goes with the reporter.
    if (_isSessionActive) {
        FrameTimingToggle::Disable();
    }
}

void VfxPerformanceReporter::BeginSession(int entryCount) {
    _reports.clear();
    // A negative count cast to size_t would turn into a huge number and make reserve throw, hence
    // the floor of 0.
    _reports.reserve(static_cast<std::size_t>(std::max(entryCount, 0)));
    _rawFrameData.clear();
    // Room for two phases per entry, idle and active.
    _rawFrameData.reserve(static_cast<std::size_t>(std::max(entryCount, 0)) * 2);
    // A session left open by a failed run already holds frame timing on.
    if (!std::exchange(_isSessionActive, true)) {
        FrameTimingToggle::Enable();
    }
}

// Old records stay in the buffer. Resetting the count is enough, because StopSampling and
// CreatePhaseSnapshot look at the first _sampleCount records only.
void VfxPerformanceReporter::StartSampling() {
    _sampleCount = 0;
    _sampling = true;
}

void VfxPerformanceReporter::CaptureSample() {
    // Calls outside a sampling phase do nothing. Frames past the capacity are dropped, so a very
    // long phase is judged by its first 4096 frames, about 136 seconds at 30 frames a second.
    if (!_sampling || _sampleCount >= SampleCapacity) {
        return;
    }
    // Without a new frame the previous timing is counted again, as a frame that the engine did not time.
    FrameTimings::GetLatestTimings(_frameTimings);
    _timingBuffer[_sampleCount++] = _frameTimings;
}

// Leaves the buffer and the count as they are, which lets CreatePhaseSnapshot copy the same frames
// afterwards.
PhaseResult VfxPerformanceReporter::StopSampling() {
    _sampling = false;
    return ComputePhaseResult(_timingBuffer, _sampleCount);
}

// Copies the filled part of the buffer, so the snapshot stays intact when the next phase
// overwrites it.
RawPhaseData VfxPerformanceReporter::CreatePhaseSnapshot(std::string entryName, std::string phase) const {
    return {.EntryName = std::move(entryName),
            .Phase = std::move(phase),
            .Timings = {_timingBuffer.begin(), _timingBuffer.begin() + _sampleCount},
            .Count = _sampleCount};
}

void VfxPerformanceReporter::AddRawPhase(RawPhaseData rawPhase) {
    _rawFrameData.push_back(std::move(rawPhase));
}

void VfxPerformanceReporter::AddReport(EntryReport report) {
    _reports.push_back(std::move(report));
}

PhaseResult VfxPerformanceReporter::ComputePhaseResult(std::span<const FrameTimingRecord> timings, int count) {
    if (count <= 0) {
        return {};
    }
    // Each median is found on its own, so the five figures may come from different frames and need
    // not add up.
    return {.SampleCount = count,
            .MedianFrameTimeMs = ComputeMedian(timings, count, TimingField::CpuFrameTime),
            .MedianMainThreadMs = ComputeMedian(timings, count, TimingField::CpuMainThread),
            .MedianPresentWaitMs = ComputeMedian(timings, count, TimingField::CpuPresentWait),
            .MedianRenderThreadMs = ComputeMedian(timings, count, TimingField::CpuRenderThread),
            .MedianGpuMs = ComputeMedian(timings, count, TimingField::Gpu)};
}

// Copies one field into the shared scratch buffer and sorts the copy, so the timings keep their
// frame order for the raw CSV. Each call overwrites the scratch, so two threads must not call this
// on one reporter.
float VfxPerformanceReporter::ComputeMedian(std::span<const FrameTimingRecord> timings, int count, TimingField field) {
    // Bounded by the span for reading and by the scratch buffer for writing: a count of 5000 over
    // 4500 records uses the first 4096.
    count = std::min({count, static_cast<int>(timings.size()), SampleCapacity});
    if (count <= 0) {
        return 0.f;
    }
    for (int index = 0; index < count; ++index) {
        _sortBuffer[index] = static_cast<float>(ValueOf(timings[index], field));
    }
    // Sorts the filled part alone, as values from an earlier, longer phase may lie behind it.
    // Samples of 18, 16, 40 and 17 become 16, 17, 18, 40, and index 2 gives 18, so the single slow
    // frame hardly shows.
    std::sort(_sortBuffer.begin(), _sortBuffer.begin() + count);
    // The upper of the two middle values for an even count.
    return _sortBuffer[count / 2];
}

// A negative number brings its own sign, so only the plus is added: 1.5 gives +1.50ms, -0.25 gives
// -0.25ms and 0 gives +0.00ms.
std::string VfxPerformanceReporter::FormatDelta(float delta) {
    return delta >= 0.f ? FormatText("+{0:F2}ms", delta) : FormatText("{0:F2}ms", delta);
}

// More time than the control shows in red with a plus, less in green. A delta of 0.3 gives a red
// +0.30ms, while -0.003 lies between the thresholds and gives an uncoloured 0.00ms.
std::string VfxPerformanceReporter::FormatDeltaRich(float delta) {
    if (delta > RichDeltaThresholdMs) {
        return FormatText("<color=#E85050>+{0:F2}ms</color>", delta);
    }
    if (delta < -RichDeltaThresholdMs) {
        return FormatText("<color=#3A9A5C>{0:F2}ms</color>", delta);
    }
    // A difference this small would print as -0.00 or +0.00.
    return FormatText("{0:F2}ms", std::abs(delta));
}

// The control is listed in its place among the others, without delta lines. A null control leaves
// those lines out for all reports.
std::string VfxPerformanceReporter::BuildTextReport(const std::vector<EntryReport>& reports, const EntryReport* control,
                                                    bool hasIdle, bool hasActive) {
    std::string text;
    text.reserve(1024);
    text += "=== VFX Performance Report ===\n";
    for (const EntryReport& report : reports) {
        text += "Entry: " + report.Name + "\n";
        if (hasIdle) {
            AppendPhaseLine(text, "  Idle   [{0} samples]", report.Idle);
        }
        if (hasActive) {
            AppendPhaseLine(text, "  Active [{0} samples]", report.Active);
        }
        if (IsCompared(report, control)) {
            if (hasIdle) {
                AppendDeltaLine(text, "  dIdle  vs Control        | ", report.Idle, control->Idle);
            }
            if (hasActive) {
                AppendDeltaLine(text, "  dActive vs Control       | ", report.Active, control->Active);
            }
        }
    }
    text += "===============================";
    return text;
}

// Its columns line up only in a fixed-width font; LogReport adds the tag for that around the whole
// text.
std::string VfxPerformanceReporter::BuildDisplayReport(const std::vector<EntryReport>& reports,
                                                       const EntryReport* control, bool hasIdle, bool hasActive) {
    std::string text;
    text.reserve(2048);
    text += "<b>=== VFX Performance Report ===</b>\n";
    for (const EntryReport& report : reports) {
        text += "\n<b>" + report.Name + "</b>\n";
        if (hasIdle) {
            AppendPhaseMetrics(text, IdlePhase, report.Idle);
        }
        if (hasActive) {
            AppendPhaseMetrics(text, ActivePhase, report.Active);
        }
        if (IsCompared(report, control)) {
            if (hasIdle) {
                AppendPhaseDelta(text, "Delta Idle vs Control", report.Idle, control->Idle);
            }
            if (hasActive) {
                AppendPhaseDelta(text, "Delta Active vs Control", report.Active, control->Active);
            }
        }
    }
    return text;
}

std::string VfxPerformanceReporter::BuildPhaseCsv(const std::vector<EntryReport>& reports, const EntryReport* control,
                                                  std::string_view phase) {
    std::string csv;
    csv.reserve(512);
    csv += "Name,IsControl,Samples,FrameMs,CpuMs,PresentWaitMs,RenderMs,GpuMs,dFrameMs,dCpuMs,dPresentWaitMs,"
           "dRenderMs,dGpuMs\n";
    for (const EntryReport& report : reports) {
        const PhaseResult& result = PhaseOf(report, phase);
        const bool isControl = control != nullptr && report.Name == control->Name;
        csv += FormatText("{0},{1},{2},{3:F2},{4:F2},{5:F2},{6:F2},{7:F2}", report.Name, isControl ? 1 : 0,
                          result.SampleCount, result.MedianFrameTimeMs, result.MedianMainThreadMs,
                          result.MedianPresentWaitMs, result.MedianRenderThreadMs, result.MedianGpuMs);
        // Five commas make five empty fields, so a row without deltas still has the header's 13
        // columns: 8 filled and 5 blank.
        if (control == nullptr || isControl) {
            csv += ",,,,,";
        } else {
            const std::array<float, 5> mine = Medians(result);
            const std::array<float, 5> theirs = Medians(PhaseOf(*control, phase));
            // Medians must keep the order of the header's delta columns, as the values are written
            // by position.
            for (std::size_t column = 0; column < mine.size(); ++column) {
                csv += FormatText(",{0:F2}", mine[column] - theirs[column]);
            }
        }
        csv += "\n";
    }
    return csv;
}

std::string VfxPerformanceReporter::BuildRawPhaseCsv(const std::vector<RawPhaseData>& rawPhases,
                                                     std::string_view phase) {
    std::string csv;
    csv.reserve(4096);
    csv += "EntryName,FrameIndex,CpuFrameTimeMs,CpuMainThreadMs,CpuPresentWaitMs,CpuRenderThreadMs,GpuMs,"
           "FrameStartTimestamp,FirstSubmitTimestamp,CpuTimePresentCalled,CpuTimeFrameComplete,WidthScale,HeightScale,"
           "SyncInterval\n";
    for (const RawPhaseData& raw : rawPhases) {
        // The list mixes the phases of all entries, and each file takes one kind.
        if (raw.Phase != phase) {
            continue;
        }
        // The frame index starts again at 0 for each entry. Stopping at the shorter of Count and
        // Timings keeps a count that is too high from reading past the vector.
        for (int index = 0; index < raw.Count && index < std::ssize(raw.Timings); ++index) {
            const FrameTimingRecord& t = raw.Timings[index];
            // This call and the next write 7 columns each. The comma at the end of this one joins
            // them into the header's 14.
            csv += FormatText("{0},{1},{2:F2},{3:F2},{4:F2},{5:F2},{6:F2},", raw.EntryName, index, t.CpuFrameTime,
                              t.CpuMainThreadFrameTime, t.CpuMainThreadPresentWaitTime, t.CpuRenderThreadFrameTime,
                              t.GpuFrameTime);
            csv +=
                FormatText("{0},{1},{2},{3},{4:F4},{5:F4},{6}\n", t.FrameStartTimestamp, t.FirstSubmitTimestamp,
                           t.CpuTimePresentCalled, t.CpuTimeFrameComplete, t.WidthScale, t.HeightScale, t.SyncInterval);
        }
    }
    return csv;
}

// Becomes part of the file names, which tells apart reports gathered from several devices.
std::string VfxPerformanceReporter::GetReportDeviceId() {
    return DeviceInfo::Model() + "_" + DeviceInfo::Name();
}

std::vector<std::filesystem::path> VfxPerformanceReporter::FinalizeReport(Label* metricsLabel,
                                                                          const std::string& settingsId,
                                                                          int controlReportIndex, TestMode testMode) {
    // The session is closed before any file is written: if a write throws, the destructor finds it
    // closed and does not release frame timing a second time.
    _isSessionActive = false;
    FrameTimingToggle::Disable();
    // Points into _reports, so nothing may be added to that vector until LogReport returns. An
    // index of -1 gives null, and the reports then carry no deltas.
    const EntryReport* control =
        controlReportIndex >= 0 && controlReportIndex < std::ssize(_reports) ? &_reports[controlReportIndex] : nullptr;
    return LogReport(control, metricsLabel, settingsId, testMode);
}

std::vector<std::filesystem::path> VfxPerformanceReporter::LogReport(const EntryReport* control, Label* metricsLabel,
                                                                     const std::string& settingsId, TestMode testMode) {
    // Each flag rules out the opposite single mode, so IdleAndActive sets both.
    const bool hasIdle = testMode != TestMode::Active;
    const bool hasActive = testMode != TestMode::Idle;
    if (metricsLabel != nullptr) {
        // The figures line up only when every character takes the same width.
        metricsLabel->SetText("<mspace=0.5em>" + BuildDisplayReport(_reports, control, hasIdle, hasActive) +
                              "</mspace>");
    }
    // The label and the log come before the files, so a write that throws still leaves the results
    // there.
    VandorLogger::Log(BuildTextReport(_reports, control, hasIdle, hasActive));

    // Taken once, so the files of one run share a stamp even if writing them runs into the next
    // second.
    const std::string stamp = DateTime::Now().ToString("yyyy_MM_dd_HH_mm_ss");
    const std::string suffix = stamp + "_" + settingsId + "_" + GetReportDeviceId() + "_";
    std::vector<std::filesystem::path> written;
    const auto writeSummary = [&](std::string_view phase) {
        const std::filesystem::path path = Paths::Data("VfxReport_" + suffix + std::string(phase) + ".csv");
        Files::Replace(path, BuildPhaseCsv(_reports, control, phase));
        VandorLogger::Log(std::string(Tag) + std::string(phase) + " CSV saved to: " + path.string());
        written.push_back(path);
    };
    const auto writeRaw = [&](std::string_view phase) {
        // Asks for raw data of any phase, not of this one. If other phases have frames and this
        // one has none, the file holds just the header.
        if (_rawFrameData.empty()) {
            return;
        }
        const std::filesystem::path path = Paths::Data("VfxReport_Raw_" + suffix + std::string(phase) + ".csv");
        Files::Replace(path, BuildRawPhaseCsv(_rawFrameData, phase));
        VandorLogger::Log(std::string(Tag) + "Raw " + std::string(phase) + " CSV saved to: " + path.string());
        written.push_back(path);
    };
    // The order of writing is also the order of the answer. Idle or Active alone gives its summary
    // and then its raw file; both together give the idle summary, the active summary, raw idle and
    // raw active.
    if (hasIdle) {
        writeSummary(IdlePhase);
        if (!hasActive) {
            writeRaw(IdlePhase);
            return written;
        }
    }
    writeSummary(ActivePhase);
    if (hasIdle) {
        writeRaw(IdlePhase);
    }
    writeRaw(ActivePhase);
    return written;
}

} // namespace Corvel
