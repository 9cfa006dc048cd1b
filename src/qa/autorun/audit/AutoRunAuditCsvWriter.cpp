/*
 * Appends reports as rows to a CSV file that several threads may write to. Header and row are
 * formatted before the lock is taken; under it, a file with another header is moved aside, and a
 * file that does not exist yet gets the header before its first row. The row then goes to the
 * session audit as well.
 */
#include "qa/autorun/audit/AutoRunAuditCsvWriter.h"

#include "core/logging/VandorLogger.h"
#include "engine/data/DateTime.h"
#include "engine/data/codec/Guid.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "qa/autorun/audit/AutoRunPerfReportFormatter.h"
#include "qa/autorun/audit/AutoRunSessionAudit.h"

#include <fmt/format.h>

#include <mutex>

namespace Corvel::AutoRunAuditCsvWriter {

namespace {

namespace Fs = std::filesystem;

// Held from the first look at the file to the end of the write; otherwise two threads could both
// find no file and both write a header.
std::mutex fileLock;

// The eight GUID digits keep names apart that are made in the same millisecond.
Fs::path FreshSibling(const Fs::path& path, std::string_view prefix) {
    constexpr std::size_t TagLength = 8;
    return path.parent_path() / fmt::format("{}.{}.{}.csv", prefix, DateTime::UtcNow().ToString("yyyyMMdd-HHmmss-fff"),
                                            Guid::New().ToDigits().substr(0, TagLength));
}

Fs::path RotateIfHeaderMismatch(const Fs::path& path, const std::string& headerLine) {
    std::string attempt = fmt::format("read audit CSV header from '{}'", path.string());
    try {
        // The line break is part of the comparison, so a file with the columns a,b,c does not pass
        // for one with a,b.
        if (!Files::Read(path).starts_with(headerLine)) {
            const Fs::path aside = FreshSibling(path, "perf_audit_summary.legacy");
            attempt = fmt::format("rotate legacy audit CSV '{}' to '{}'", path.string(), aside.string());
            Fs::rename(path, aside);
        }
        // After a rename nothing is left at this path, so the caller starts a new file there,
        // header included.
        return path;
    } catch (const std::runtime_error& failure) {
        const Fs::path fallback = FreshSibling(path, "perf_audit_summary");
        VandorLogger::LogWarning(fmt::format("[AutoRun] Failed to {}: {}. Writing this audit row to '{}' instead.",
                                             attempt, failure.what(), fallback.string()),
                                 LogCategory::AutoRun);
        return fallback;
    }
}

} // namespace

Fs::path GetSummaryPath() {
    return Paths::Data("AutoRunLogs/perf_audit_summary.csv");
}

Fs::path GetSessionPath(std::string_view sessionId) {
    return Paths::Data(fmt::format("AutoRunLogs/sessions/perf_audit_{}.csv", sessionId));
}

Fs::path Append(AutoRunPerfReport& report, Fs::path path) {
    Files::CreateDirectories(path.parent_path());
    const std::string headerLine = AutoRunPerfReportFormatter::CsvHeader() + '\n';
    const std::string row = AutoRunPerfReportFormatter::ToCsvRow(report);
    {
        const std::scoped_lock lock(fileLock);
        if (Files::Exists(path)) {
            path = RotateIfHeaderMismatch(path, headerLine);
        }
        Files::Append(path, (Files::Exists(path) ? "" : headerLine) + row + '\n');
    }
    // A failed write throws before this, so the session gets only rows that reached a file.
    AutoRunSessionAudit::AddRow(row);
    return path;
}

} // namespace Corvel::AutoRunAuditCsvWriter
