/*
 * Collects audit rows in one shared session, guarded by a mutex, and exports them as a single CSV
 * text. Begin opens a session, AddRow appends to it, and Flush takes it out and sends header and
 * rows to the clipboard and then to a file named after the session's start.
 */
#include "qa/autorun/audit/AutoRunSessionAudit.h"

#include "core/logging/VandorLogger.h"
#include "engine/data/DateTime.h"
#include "engine/data/FormatText.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Files.h"
#include "engine/runtime/Engine.h"
#include "qa/autorun/audit/AutoRunAuditCsvWriter.h"
#include "qa/autorun/audit/AutoRunPerfReportFormatter.h"

#include <mutex>

namespace Corvel::AutoRunSessionAudit {

namespace {

struct AuditSession {
    std::string Id;
    std::string Rows;
};

std::mutex gate;
std::optional<AuditSession> session;

// Swaps under the lock and hands back the old session, so the caller can do slow clipboard and
// file work without holding up AddRow.
std::optional<AuditSession> ReplaceSession(std::optional<AuditSession> next) {
    const std::scoped_lock lock(gate);
    return std::exchange(session, std::move(next));
}

bool TrySetClipboard(const std::string& csv) {
    Clipboard::SetText(csv);
    // Reads the text back, as the comparison is what tells whether the desktop took it.
    const bool isSet = Clipboard::Text() == csv;
    if (!isSet) {
        VandorLogger::LogWarning(
            "[AutoRun] Session clipboard export failed; saving CSV to disk only: the desktop refused the text",
            LogCategory::AutoRun);
    }
    return isSet;
}

} // namespace

void Begin() {
    Engine::AtShutdown([] { ReplaceSession(std::nullopt); });
    // A session still open is replaced, and its rows are dropped without an export.
    ReplaceSession(AuditSession{DateTime::UtcNow().ToString("yyyyMMdd-HHmmss"), {}});
}

void AddRow(const std::string& row) {
    const std::scoped_lock lock(gate);
    if (session) {
        session->Rows += row + '\n';
    }
}

void Flush() {
    // Taking the session out first means that a second Flush finds nothing, and rows added from
    // here on are passed over.
    const std::optional<AuditSession> ended = ReplaceSession(std::nullopt);
    if (!ended) {
        return;
    }
    if (ended->Rows.empty()) {
        VandorLogger::LogWarning("[AutoRun] Session produced no audit rows; clipboard unchanged.",
                                 LogCategory::AutoRun);
        return;
    }
    const std::string csv = AutoRunPerfReportFormatter::CsvHeader() + '\n' + ended->Rows;
    // The clipboard comes before the file so that the error below can say whether the rows survive
    // there.
    const bool isOnClipboard = TrySetClipboard(csv);
    try {
        Files::Replace(AutoRunAuditCsvWriter::GetSessionPath(ended->Id), csv);
    } catch (const FileError& failure) {
        VandorLogger::LogError(FormatText("[AutoRun] Session CSV file save failed ({0}): {1}",
                                          isOnClipboard ? "clipboard still set" : "clipboard unavailable",
                                          failure.what()),
                               LogCategory::AutoRun);
    }
}

} // namespace Corvel::AutoRunSessionAudit
