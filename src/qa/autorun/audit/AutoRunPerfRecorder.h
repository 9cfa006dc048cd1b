#pragma once

#include "engine/async/Task.h"
#include "qa/autorun/audit/AutoRunPerformanceSampler.h"

namespace Corvel {

/// Turns the sampler's recordings into audits: it keeps loading out of them, and has each report written down.
///
/// A report that isolates I/O can take the place of the performance debugger's own next measurement of a match, so the
/// recorder tells the debugger when to drop that measurement.
class AutoRunPerfRecorder {
public:
    static constexpr int NoLease = 0;

    struct DebuggerSignals {
        Action SnapshotSuppressed;
        Action SuppressionCancelled;
        std::function<void(const AutoRunPerfReport&)> ReportReady;
    };

    explicit AutoRunPerfRecorder(DebuggerSignals signals) : _signals(std::move(signals)) {}

    AutoRunPerformanceSampler& Sampler() { return _sampler; }
    void BeginContext(std::string contextName, int plannedDurationSeconds, bool isolateIo, bool feedsDebuggerCore);

    /// Pauses the recording. While an isolation is open, it answers that one's lease.
    int AcquireIoCostIsolation();
    /// A stale lease does nothing.
    void ReleaseIoCostIsolation(int lease);
    /// Opens one that no earlier lease can end.
    void RetainIoCostIsolation();
    void CloseIoCostIsolation();

    void CancelCoreDebuggerSnapshotSuppressionIfNeeded();
    void MarkCoreDebuggerSnapshotNotExpected();

    /// These end the context. When there is a report to finish they answer that work, which never fails.
    std::optional<Task<>> TryEmitAudit(bool perfAuditActive, bool expectsCoreDebuggerSnapshot);
    std::optional<Task<>> TryEmitReport(bool skipIfEmpty);

private:
    struct Context {
        bool IsolateIo = false;
        /// The debugger was told to drop its measurement, and gets the report instead.
        bool ReplacesSnapshot = false;
        bool ExpectsSnapshot = true;
    };

    std::optional<Task<>> Emit(bool skipIfEmpty, bool writeAudit, bool expectsSnapshot);

    AutoRunPerformanceSampler _sampler;
    DebuggerSignals _signals;
    Context _context;
    int _isolationLease = NoLease;
    bool _isolationOpen = false;
};

} // namespace Corvel
