/*
 * Turns a category's messages into lines for the engine's log and the adapters. Write filters each
 * line and looks up the diagnostics service afresh, so a service bound later counts from the next
 * line. The category's channels then decide which outputs hear it.
 */
#include "sdk/core/diagnostics/LogCategory.h"

#include "engine/data/DateTime.h"
#include "engine/data/Strings.h"
#include "engine/runtime/Log.h"
#include "sdk/core/services/QuorvinTallixServices.h"

#include <fmt/format.h>

namespace Corvel::Sdk {
namespace {

LogType ToLogType(LogVerbosity level) {
    switch (level) {
    case LogVerbosity::Error:
        return LogType::Error;
    case LogVerbosity::Warning:
        return LogType::Warning;
    default:
        return LogType::Info;
    }
}

} // namespace

LogCategory::LogCategory(std::string name, LogChannelType channelType)
    : _name(std::move(name)), _channelType(channelType) {
    if (Strings::IsBlank(_name)) {
        Log::Error("Category name cannot be null or whitespace");
        _name = "Unknown";
    }
}

void LogCategory::Exception(const std::exception_ptr& thrown, std::string_view message) const {
    const std::string cause = Log::Describe(thrown);
    Error(message.empty() ? cause : fmt::format("{} ---> {}", message, cause));
}

std::string LogCategory::Tagged(std::string_view tag, std::string_view message) {
    return fmt::format("[{}] {}", tag, message);
}

void LogCategory::Write(LogVerbosity level, std::string_view message) const {
    static const DiagnosticsService unfiltered;
    // TryGet makes nothing, so until a service is bound the defaults apply: no level is held back
    // and there are no adapters.
    const auto registered = QuorvinTallixServices::TryGet<DiagnosticsService>();
    const DiagnosticsService& service = registered ? *registered : unfiltered;
    const bool passes = _isEnabled && service.RuntimeDebugLogsEnabled && level >= service.Verbosity;
    // With Verbosity at Warning, Info is dropped and Warning passes. An Error gets through even
    // when the category is disabled.
    if (!passes && level != LogVerbosity::Error) {
        return;
    }

    std::string text = fmt::format("{}: {}", _name, message);
    if (service.EnableLogTimestamps) {
        text = Tagged(DateTime::Now().ToString("HH:mm:ss"), text);
    }
    if (WritesTo(LogChannelType::Local)) {
        Log::Write(ToLogType(level), text);
    }
    for (const auto& adapter : service.Adapters) {
        if (WritesTo(adapter->ChannelFilter())) {
            adapter->Write(level, _name, text);
        }
    }
}

bool LogCategory::WritesTo(LogChannelType channels) const {
    // All the bits asked for must be present. A category on All (3) meets a filter of Remote (2),
    // since 3 & 2 = 2, but one on Remote fails a filter of All, since 2 & 3 = 2. Every category
    // meets None (0).
    return (static_cast<int>(_channelType) & static_cast<int>(channels)) == static_cast<int>(channels);
}

} // namespace Corvel::Sdk
