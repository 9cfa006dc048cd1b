/*
 * Writes log lines along two separate paths. LogDebug, LogWarning, LogError and Log check the
 * stored level and the stored module mask on every call, then add a prefix. The methods that start
 * with Debug look only at a runtime switch and add no module prefix. SetLogLevel stores the level
 * that the first path reads, so a change holds from the next line.
 */
#include "sdk/core/diagnostics/QuorvinLog.h"

#include "engine/data/DateTime.h"
#include "engine/data/Enum.h"
#include "engine/data/Preferences.h"
#include "engine/runtime/Log.h"
#include "sdk/QuorvinSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>

namespace Corvel::Sdk {
namespace {

constexpr std::string_view LevelKey = "QuorvinLogLevel2";
constexpr std::string_view FilterKey = "QuorvinLogFilter";

// A player's build tells only its errors; the debugger's switch raises the level.
constexpr QuorvinLogLevel DefaultLevel = QuorvinLogLevel::Error;

bool Includes(QuorvinLogLevel level) {
    // A lower number is more severe: a stored 2 lets through Error (0) and Warning (2) but not Log
    // (3).
    return static_cast<int>(level) <= Preferences::GetInt(LevelKey, static_cast<int>(DefaultLevel));
}

std::optional<LogType> Written(QuorvinLogLevel type) {
    switch (type) {
    case QuorvinLogLevel::Error:
        return LogType::Error;
    case QuorvinLogLevel::Warning:
        return LogType::Warning;
    case QuorvinLogLevel::Log:
        return LogType::Info;
    default:
        // Having no engine type makes Write drop the line, whatever the stored level.
        return std::nullopt;
    }
}

void Write(QuorvinLogLevel level, Module module, std::string_view tag, std::string_view message) {
    const auto type = Written(level);
    const int filter = std::min(Preferences::GetInt(FilterKey, static_cast<int>(Module::ALL_MODULES)),
                                static_cast<int>(Module::ALL_MODULES));
    // The mask applies to errors too. A mask of 5 is ADS (1) plus APP_RATER (4), so ANALYTICS
    // gives 5 & 2 = 0 and is dropped. NONE has no bit to test and skips the mask.
    if (!type || !Includes(level) || (module != Module::NONE && (filter & static_cast<int>(module)) == 0)) {
        return;
    }
    const std::string stamp = QuorvinSettings::Get().AddLogTimestamp ? DateTime::Now().ToString("HH:mm:ss") + " " : "";
    Corvel::Log::Write(*type, fmt::format("{}QuorvinTallix/{}/{}: {}", stamp, Enum::Name(module), tag, message));
}

void WriteBare(bool isEnabled, LogType type, std::string_view message) {
    if (isEnabled) {
        Corvel::Log::Write(type, message);
    }
}

} // namespace

void QuorvinLog::LogDebug(Module module, std::string_view tag, std::string_view message) {
    Write(QuorvinLogLevel::Log, module, tag, message);
}

void QuorvinLog::LogWarning(Module module, std::string_view tag, std::string_view message) {
    Write(QuorvinLogLevel::Warning, module, tag, message);
}

void QuorvinLog::LogError(Module module, std::string_view tag, std::string_view message) {
    Write(QuorvinLogLevel::Error, module, tag, message);
}

void QuorvinLog::Log(Module module, std::string_view tag, std::string_view message, QuorvinLogLevel type) {
    Write(type, module, tag, message);
}

void QuorvinLog::DebugLogError(std::string_view message) {
    WriteBare(RuntimeQuorvinLogEnabled, LogType::Error, message);
}

void QuorvinLog::DebugLogWarning(std::string_view message) {
    WriteBare(RuntimeQuorvinLogEnabled, LogType::Warning, message);
}

void QuorvinLog::DebugErrorEngineLogger(std::string_view tag, std::string_view message) {
    DebugLogError(fmt::format("{}: {}", tag, message));
}

void QuorvinLog::DebugLogWarningEngineLogger(std::string_view tag, std::string_view message) {
    DebugLogWarning(fmt::format("{}: {}", tag, message));
}

void QuorvinLogConsent::DebugLogError(std::string_view message) {
    // The flag is QuorvinLogConsent's own, though QuorvinLog has one of the same name: turning one
    // off leaves the other alone.
    WriteBare(RuntimeQuorvinLogEnabled, LogType::Error, message);
}

void QuorvinLogConsent::DebugLogWarning(std::string_view message) {
    WriteBare(RuntimeQuorvinLogEnabled, LogType::Warning, message);
}

bool QuorvinLog::IsDebugLogsEnabled() {
    // Looks at the level only, so a module may still be masked out when this is true.
    return Includes(QuorvinLogLevel::Log);
}

void QuorvinLog::SetLogLevel(QuorvinLogLevel level) {
    Preferences::SetInt(LevelKey, static_cast<int>(level));
}

} // namespace Corvel::Sdk
