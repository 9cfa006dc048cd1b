#pragma once

#include <filesystem>

namespace Corvel {
struct AutoRunPerfReport;
}

/// The table of every audited run on this machine.
namespace Corvel::AutoRunAuditCsvWriter {

// For the main thread.
std::filesystem::path GetSummaryPath();
std::filesystem::path GetSessionPath(std::string_view sessionId);

/// Answers the file that took the row. One with other columns is set aside first. Any thread; throws `FileError`.
std::filesystem::path Append(AutoRunPerfReport& report, std::filesystem::path path);

} // namespace Corvel::AutoRunAuditCsvWriter
