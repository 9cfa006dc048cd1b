/*
 * Gives callers a method for each level, with and without a tag, all leading to the private Write.
 * The tagged forms put the tag in front of the message and call the plain ones. TaggedLog fixes
 * the category and the tag at compile time, so that a class need not repeat them on each line.
 */
#pragma once

#include "sdk/core/diagnostics/DiagnosticsService.h"

#include <atomic>
#include <exception>
#include <string>
#include <string_view>

namespace Corvel::Sdk {

/// A named source of log lines, filtered by the diagnostics service. Errors always pass. Safe on any thread.
class LogCategory {
public:
    explicit LogCategory(std::string name, LogChannelType channelType = LogChannelType::All);

    const std::string& Name() const { return _name; }
    void SetEnabled(bool isEnabled) { _isEnabled = isEnabled; }

    void Debug(std::string_view message) const { Write(LogVerbosity::Debug, message); }
    void Info(std::string_view message) const { Write(LogVerbosity::Info, message); }
    void Warn(std::string_view message) const { Write(LogVerbosity::Warning, message); }
    void Error(std::string_view message) const { Write(LogVerbosity::Error, message); }

    // The text is built before Write filters it, so a dropped line still costs this formatting. In
    // a category named Net, the tag Api and the message "up" give "Net: [Api] up".
    void DebugTag(std::string_view tag, std::string_view message) const { Debug(Tagged(tag, message)); }
    void InfoTag(std::string_view tag, std::string_view message) const { Info(Tagged(tag, message)); }
    void WarnTag(std::string_view tag, std::string_view message) const { Warn(Tagged(tag, message)); }
    void ErrorTag(std::string_view tag, std::string_view message) const { Error(Tagged(tag, message)); }

    void Exception(const std::exception_ptr& thrown, std::string_view message = {}) const;

private:
    static std::string Tagged(std::string_view tag, std::string_view message);
    void Write(LogVerbosity level, std::string_view message) const;
    bool WritesTo(LogChannelType channels) const;

    std::string _name;
    LogChannelType _channelType;
    // Atomic because one thread may switch the category while others write; the name and channels
    // stay as the constructor left them.
    std::atomic<bool> _isEnabled = true;
};

/// The lines of one class, under its tag in one category: `using Log = TaggedLog<&MyLogger::Network, MyTag>;`.
template <LogCategory& (*Category)(), const std::string_view& Tag>
struct TaggedLog {
    // Category is called for each line and not when the alias is declared, so a category made on
    // demand can wait for its first line.
    static void Debug(std::string_view message) { Category().DebugTag(Tag, message); }
    static void Info(std::string_view message) { Category().InfoTag(Tag, message); }
    static void Warn(std::string_view message) { Category().WarnTag(Tag, message); }
    static void Error(std::string_view message) { Category().ErrorTag(Tag, message); }
};

} // namespace Corvel::Sdk
