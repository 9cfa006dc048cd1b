#include "sdk/core/diagnostics/QuorvinLog.h"

#include "engine/data/DateTime.h"
#include "engine/data/Enum.h"
#include "engine/data/Preferences.h"
#include "engine/runtime/Log.h"
#include "sdk/QuorvinSettings.h"

#include <fmt/format.h>

#include <string>

namespace Corvel::Sdk {
namespace {

constexpr std::string_view LevelKey = "QuorvinLogLevel2";
constexpr std::string_view FilterKey = "QuorvinLogFilter";

bool Includes(QuorvinLogLevel level) {
    return static_cast<int>(level) <= Preferences::GetInt(LevelKey, static_cast<int>(QuorvinLogLevel::Error));
}

void Write(QuorvinLogLevel level, LogType type, Module module, std::string_view tag, std::string_view message) {
    const int filter = Preferences::GetInt(FilterKey, static_cast<int>(Module::ALL_MODULES));
    if (!Includes(level) || (module != Module::NONE && (filter & static_cast<int>(module)) == 0)) {
        return;
    }
    const std::string stamp = QuorvinSettings::Get().AddLogTimestamp ? DateTime::Now().ToString("HH:mm:ss") + " " : "";
    Log::Write(type, fmt::format("{}QuorvinTallix/{}/{}: {}", stamp, Enum::Name(module), tag, message));
}

} // namespace

void QuorvinLog::LogDebug(Module module, std::string_view tag, std::string_view message) {
    Write(QuorvinLogLevel::Log, LogType::Info, module, tag, message);
}

void QuorvinLog::LogWarning(Module module, std::string_view tag, std::string_view message) {
    Write(QuorvinLogLevel::Warning, LogType::Warning, module, tag, message);
}

void QuorvinLog::LogError(Module module, std::string_view tag, std::string_view message) {
    Write(QuorvinLogLevel::Error, LogType::Error, module, tag, message);
}

bool QuorvinLog::IsDebugLogsEnabled() {
    return Includes(QuorvinLogLevel::Log);
}

void QuorvinLog::SetLogLevel(QuorvinLogLevel level) {
    Preferences::SetInt(LevelKey, static_cast<int>(level));
}

} // namespace Corvel::Sdk
