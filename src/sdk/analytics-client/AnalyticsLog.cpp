/*
 * Filters the analytics client's messages by level and hands its exceptions to a custom logger
 * when one is set. The level and the logger sit in one LogState, which the setters write and the
 * logging calls read. Until SetLogLevel raises the level, LogE and LogW drop what they are given.
 */
#include "sdk/analytics-client/AnalyticsLog.h"

#include "engine/data/DateTime.h"
#include "engine/runtime/UntilShutdown.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/core/diagnostics/QuorvinLog.h"

#include <fmt/format.h>

namespace Corvel::Sdk {
namespace {

struct LogState {
    AnalyticsLogLevel Level = AnalyticsLogLevel::DISABLED;
    std::optional<ZotCustomLog> CustomLogger;
};

LogState& State() {
    return Engine::UntilShutdown<LogState>();
}

bool Includes(AnalyticsLogLevel level) {
    // Levels compare as numbers: at WARNING (2), a message of level ERROR (1) passes and one of
    // level DEBUG (3) does not.
    return State().Level >= level;
}

// An exception_ptr can't be read directly, so it is rethrown and caught. A null pointer, or a
// thrown value that isn't a std::exception, ends at the last return.
std::string TextOf(const std::exception_ptr& error) {
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const std::exception& thrown) {
        return thrown.what();
    } catch (...) {
    }
    return "unknown exception";
}

} // namespace

void ZotCustomLog::LogException(std::string_view tag, const std::exception_ptr& error) const {
    QuorvinLog::LogError(Module::ANALYTICS, tag, TextOf(error));
}

void ZotCustomLog::ReportException(const std::exception_ptr& error) const {
    QuorvinTallix::LogException(error);
}

void AnalyticsLog::SetLogLevel(AnalyticsLogLevel level) {
    State().Level = level;
}

void AnalyticsLog::SetCustomLogger(ZotCustomLog logger) {
    State().CustomLogger = logger;
}

void AnalyticsLog::LogE(std::string_view tag, std::string_view message) {
    if (Includes(AnalyticsLogLevel::ERROR)) {
        QuorvinLog::DebugLogError(Format(tag, message));
    }
}

void AnalyticsLog::LogW(std::string_view tag, std::string_view message) {
    if (Includes(AnalyticsLogLevel::WARNING)) {
        QuorvinLog::DebugLogWarning(Format(tag, message));
    }
}

void AnalyticsLog::CustomLoggerLogE(std::string_view tag, const std::exception_ptr& error) {
    if (const auto& logger = State().CustomLogger) {
        logger->LogException(tag, error);
    } else {
        // This fallback goes through the level check, so at DISABLED the exception isn't written
        // at all.
        LogE(tag, TextOf(error));
    }
}

void AnalyticsLog::CustomLoggerReportE(const std::exception_ptr& error) {
    if (const auto& logger = State().CustomLogger) {
        logger->ReportException(error);
    }
}

std::string AnalyticsLog::Format(std::string_view tag, std::string_view message) {
    return fmt::format("{} - AnalyticsLog/{}: {}", DateTime::Now().ToString("yyyy-MM-dd HH:mm:ss.fff"), tag, message);
}

} // namespace Corvel::Sdk
