#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace Corvel::Sdk {

/// Each level includes those below it.
enum class AnalyticsLogLevel { DISABLED = 0, ERROR = 1, WARNING = 2, DEBUG = 3 };

/// Where the analytics client's exceptions go once it is set up: the SDK's log and the crash reports.
class ZotCustomLog {
public:
    void LogException(std::string_view tag, const std::exception_ptr& error) const;
    void ReportException(const std::exception_ptr& error) const;
};

/// The analytics client's own log. Its messages are written, stamped and tagged, only up to its level, which
/// starts disabled; its exceptions go to the custom logger whatever the level. Main thread only.
class AnalyticsLog {
public:
    static void SetLogLevel(AnalyticsLogLevel level);
    static void SetCustomLogger(ZotCustomLog logger);

    static void LogE(std::string_view tag, std::string_view message);
    static void LogW(std::string_view tag, std::string_view message);
    /// To the custom logger, or written as an error without one.
    static void CustomLoggerLogE(std::string_view tag, const std::exception_ptr& error);
    /// To the crash reports, through the custom logger only.
    static void CustomLoggerReportE(const std::exception_ptr& error);

    static std::string Format(std::string_view tag, std::string_view message);
};

} // namespace Corvel::Sdk
