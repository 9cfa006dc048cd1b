/*
 * Keeps a log of analytics events in memory, by event id, and announces each change to listeners.
 * Track runs a provider's call and notes whether it threw; LogEventsSent notes how the sending of
 * stored events went. Both pass through Record, where a later state replaces the earlier entry
 * with the same id.
 */
#include "sdk/tracking/AnalyticsEventLogger.h"

#include "engine/data/Enum.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/Preferences.h"
#include "engine/data/Strings.h"
#include "engine/data/TimeSpan.h"
#include "engine/data/codec/Guid.h"
#include "engine/runtime/UntilShutdown.h"
#include "sdk/core/diagnostics/QuorvinLog.h"
#include "sdk/tracking/AnalyticsSessionManager.h"

#include <fmt/format.h>

#include <utility>

namespace Corvel::Sdk {
namespace {

constexpr std::string_view RecordingAtStartupKey = "zot_debugger_recording_startup";

std::string Summarize(const Json& event) {
    std::vector<std::string> parts;
    if (const Json& seconds = event["session_length"]; seconds.IsInteger()) {
        const TimeSpan length = TimeSpan::FromSeconds(seconds.AsDouble());
        // Minutes are the total, not wrapped at the hour: 3725 seconds reads 62min 5s.
        parts.push_back(
            fmt::format("session_length: <b>{}min {}s</b>", static_cast<int>(length.TotalMinutes()), length.Seconds()));
    }
    if (const Json& count = event["data"]["game_count"]; !count.IsNull()) {
        parts.push_back(fmt::format("game_count: <b>{}</b>", count.Dump()));
    }
    return Strings::Join(parts, ", ");
}

} // namespace

AnalyticsEventLogger& AnalyticsEventLogger::GetInstance() {
    return Engine::UntilShutdown<AnalyticsEventLogger>();
}

bool AnalyticsEventLogger::IsRecordingAtStartup() {
    return Preferences::GetInt(RecordingAtStartupKey) == 1;
}

// Changes only the stored preference; the recording in progress is switched by
// SetAnalyticsEventRecording.
void AnalyticsEventLogger::SetRecordingAtStartup(bool isOn) {
    Preferences::SetInt(RecordingAtStartupKey, isOn);
}

void AnalyticsEventLogger::SetAnalyticsEventRecording(bool isOn) {
    // Listeners hear only of a real change, not of the same value set again.
    if (std::exchange(_isRecordingEvents, isOn) != isOn) {
        OnRecordingStateChange.Raise(isOn);
    }
}

void AnalyticsEventLogger::Track(AnalyticsProvider provider, const std::string& name, const EventProperties& data,
                                 const std::function<void(const std::string&)>& perform) {
    DebugAnalyticsLog entry{.EventId = Guid::New().ToString(), .WrapperName = Enum::Name(provider), .EventName = name};
    try {
        // The provider gets the entry's id, so that a later report on the same event can find this
        // entry.
        perform(entry.EventId);
    } catch (const std::exception& error) {
        entry.StateEnum = DebugAnalyticsStateEnum::Error;
        entry.Failure = error.what();
    }
    // Tested here as well as in Record, which spares turning the data into JSON when recording is
    // off.
    if (_isRecordingEvents) {
        Record(std::move(entry), Json::MakeObject({{"data", JsonSerializer::ToJson(data)}}));
    }
}

void AnalyticsEventLogger::LogEventsSent(std::span<const std::string> events,
                                         const std::optional<std::string>& failure) {
    // With recording off and an empty log no line could match an entry, so none is parsed.
    if (!_isRecordingEvents && _logs.empty()) {
        return;
    }
    for (const std::string& line : events) {
        try {
            const Json event = Json::Parse(line);
            Record({.EventId = event["id"].AsString(),
                    .WrapperName = Enum::Name(AnalyticsProvider::QuorvinAnalytics),
                    .EventName = event["name"].AsString(),
                    .Failure = failure.value_or(""),
                    .StateEnum =
                        failure ? DebugAnalyticsStateEnum::SentButErrorFromServer : DebugAnalyticsStateEnum::Sent},
                   event);
        } catch (const JsonError& error) {
            // One unreadable line is logged and the remaining ones are still handled.
            QuorvinLog::LogError(Module::ANALYTICS, "AnalyticsEventLogger", error.what());
        }
    }
}

void AnalyticsEventLogger::Record(DebugAnalyticsLog entry, const Json& event) {
    // After recording stops, events already in the log still get their final state, but new ids
    // are turned away.
    if (!_isRecordingEvents && !_logs.contains(entry.EventId)) {
        return;
    }
    entry.Parameters = event.Dump();
    entry.Timestamp = DateTime::Now();
    // This is the session at the time of recording, which for an event sent later may not be the
    // one it arose in.
    entry.SessionId = AnalyticsSessionManager::Instance().GetSessionInfo().id;
    entry.AdditionalInformation = Summarize(event);
    // The whole entry is replaced, so its timestamp is that of the latest state.
    _logs.insert_or_assign(entry.EventId, entry);
    OnAnalyticsEventStateChanged.Raise(entry);
}

// Returns copies in the order of the log, not sorted by time; an empty filter takes all.
std::vector<DebugAnalyticsLog> AnalyticsEventLogger::GetLocalAnalyticsLog(std::string_view wrapperNameFilter) const {
    std::vector<DebugAnalyticsLog> entries;
    for (const auto& [id, entry] : _logs) {
        if (wrapperNameFilter.empty() || entry.WrapperName == wrapperNameFilter) {
            entries.push_back(entry);
        }
    }
    return entries;
}

} // namespace Corvel::Sdk
