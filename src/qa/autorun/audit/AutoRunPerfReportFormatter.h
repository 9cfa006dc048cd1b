#pragma once

#include <string>

namespace Corvel {
struct AutoRunPerfReport;
}

/// A report as a row of a table, and as a text for the log. Both finish the report first.
namespace Corvel::AutoRunPerfReportFormatter {

std::string CsvHeader();
std::string ToCsvRow(AutoRunPerfReport& report);
/// The path is empty when the row was not written.
std::string ToLogString(AutoRunPerfReport& report, std::string_view csvPath);

} // namespace Corvel::AutoRunPerfReportFormatter
