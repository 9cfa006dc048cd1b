/*
 * Leads the sampler through one context after another and turns what it recorded into a report.
 * Ending a context takes the samples and the context's flags away at once, and the slow part,
 * statistics and CSV, runs in the background on a report that is shared with that work. Beside
 * this it keeps two states: a numbered lease that pauses the recording, and whether the debugger
 * was told to drop its snapshot.
 */
#include "qa/autorun/audit/AutoRunPerfRecorder.h"

#include "core/logging/VandorLogger.h"
#include "engine/async/Threads.h"
#include "engine/data/FormatText.h"
#include "qa/autorun/audit/AutoRunAuditCsvWriter.h"
#include "qa/autorun/audit/AutoRunPerfReportFormatter.h"

namespace Corvel {

namespace {

/// Without a path nothing is written, and without a callback nobody is handed the report.
Task<> FinalizeReportAsync(std::shared_ptr<AutoRunPerfReport> report, std::filesystem::path csvPath,
                           std::function<void(const AutoRunPerfReport&)> reportReady) {
    try {
        // The lambda holds the report by shared pointer, which keeps it alive for as long as the
        // background work runs.
        const std::string logText = co_await Background::Run([report, csvPath] {
            report->ComputeStatsAndReleaseSamples();
            if (csvPath.empty()) {
                return std::string();
            }
            return AutoRunPerfReportFormatter::ToLogString(*report,
                                                           AutoRunAuditCsvWriter::Append(*report, csvPath).string());
        });
        if (reportReady) {
            reportReady(*report);
        }
        if (!logText.empty()) {
            VandorLogger::LogWarning(logText, LogCategory::AutoRun);
        }
    } catch (const std::exception& failure) {
        VandorLogger::LogError(FormatText("[AutoRun] Perf report finalization failed: {0}", failure.what()),
                               LogCategory::AutoRun);
    }
}

} // namespace

void AutoRunPerfRecorder::BeginContext(std::string contextName, int plannedDurationSeconds, bool isolateIo,
                                       bool feedsDebuggerCore) {
    const bool wasSuppressed = _context.ReplacesSnapshot;
    _context = {.IsolateIo = isolateIo, .ReplacesSnapshot = isolateIo && feedsDebuggerCore};
    // Only a change is signalled: two replacing contexts in a row send nothing the second time.
    if (_context.ReplacesSnapshot != wasSuppressed) {
        wasSuppressed ? _signals.SuppressionCancelled() : _signals.SnapshotSuppressed();
    }
    _sampler.Begin(std::move(contextName), plannedDurationSeconds);
}

int AutoRunPerfRecorder::AcquireIoCostIsolation() {
    _sampler.SetRecordingPaused(true);
    // The first call answers 1, and so does another while that isolation is open. After a release
    // the next answers 2, so whoever still holds 1 can no longer end it.
    return std::exchange(_isolationOpen, true) ? _isolationLease : ++_isolationLease;
}

void AutoRunPerfRecorder::ReleaseIoCostIsolation(int lease) {
    if (_isolationOpen && lease == _isolationLease) {
        CloseIoCostIsolation();
    }
}

void AutoRunPerfRecorder::RetainIoCostIsolation() {
    // Marked as closed so that the next line draws a new number. Holders of the old one then
    // release nothing, while a later acquire shares the new one.
    _isolationOpen = false;
    AcquireIoCostIsolation();
}

void AutoRunPerfRecorder::CloseIoCostIsolation() {
    _isolationOpen = false;
    _sampler.SetRecordingPaused(false);
}

void AutoRunPerfRecorder::CancelCoreDebuggerSnapshotSuppressionIfNeeded() {
    if (std::exchange(_context.ReplacesSnapshot, false)) {
        _signals.SuppressionCancelled();
    }
}

void AutoRunPerfRecorder::MarkCoreDebuggerSnapshotNotExpected() {
    _context.ExpectsSnapshot = false;
}

std::optional<Task<>> AutoRunPerfRecorder::TryEmitAudit(bool perfAuditActive, bool expectsCoreDebuggerSnapshot) {
    // Without an active audit an empty recording is dropped and no row is written, but a report
    // that replaces the snapshot is still finished. With one, even an empty recording gets its
    // row.
    return Emit(/*skipIfEmpty=*/!perfAuditActive, /*writeAudit=*/perfAuditActive, expectsCoreDebuggerSnapshot);
}

std::optional<Task<>> AutoRunPerfRecorder::TryEmitReport(bool skipIfEmpty) {
    return Emit(skipIfEmpty, /*writeAudit=*/true, _context.ExpectsSnapshot);
}

std::optional<Task<>> AutoRunPerfRecorder::Emit(bool skipIfEmpty, bool writeAudit, bool expectsSnapshot) {
    if (!_sampler.IsRunning()) {
        return std::nullopt;
    }
    if (skipIfEmpty && !_sampler.HasSamples()) {
        // No report will follow, so the debugger is told to measure for itself after all.
        CancelCoreDebuggerSnapshotSuppressionIfNeeded();
        _sampler.Abort();
        return std::nullopt;
    }
    auto report = std::make_shared<AutoRunPerfReport>(_sampler.End());
    // Emptied here, so that the next context does not cancel a suppression that belonged to this
    // one.
    const Context context = std::exchange(_context, {});
    report->IsolateIo = context.IsolateIo;
    if (context.ReplacesSnapshot && !expectsSnapshot) {
        _signals.SuppressionCancelled();
    }
    if (!context.ReplacesSnapshot && !writeAudit) {
        return std::nullopt;
    }
    return FinalizeReportAsync(std::move(report),
                               writeAudit ? AutoRunAuditCsvWriter::GetSummaryPath() : std::filesystem::path(),
                               context.ReplacesSnapshot ? _signals.ReportReady : nullptr);
}

} // namespace Corvel
