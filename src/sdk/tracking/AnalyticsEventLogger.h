#pragma once

#include "engine/data/DateTime.h"
#include "engine/data/Json.h"
#include "engine/data/OrderedMap.h"
#include "engine/object/Event.h"
#include "sdk/tracking/EventProperties.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Sdk {

enum class DebugAnalyticsStateEnum { ForwardedTo3rdParty = 1, ErrorSending, Sent, SentButErrorFromServer, Error };

struct DebugAnalyticsLog {
    std::string EventId;
    /// The provider's name.
    std::string WrapperName;
    std::string EventName;
    std::string Parameters;
    std::string Failure;
    DebugAnalyticsStateEnum StateEnum = DebugAnalyticsStateEnum::ForwardedTo3rdParty;
    DateTime Timestamp;
    std::string SessionId;
    std::string AdditionalInformation;
};

/// What became of each analytics event, for the debugger. It keeps nothing unless it is switched on.
class AnalyticsEventLogger {
public:
    Event<bool> OnRecordingStateChange;
    Event<DebugAnalyticsLog> OnAnalyticsEventStateChanged;

    static AnalyticsEventLogger& GetInstance();

    static bool IsRecordingAtStartup();
    static void SetRecordingAtStartup(bool isOn);
    void Init() { SetAnalyticsEventRecording(IsRecordingAtStartup()); }
    bool IsRecordingEvents() const { return _isRecordingEvents; }
    void SetAnalyticsEventRecording(bool isOn);

    /// Gives the event an identifier, has `perform` hand it to its provider, and notes how that went. Never throws.
    void Track(AnalyticsProvider provider, const std::string& name, const EventProperties& data,
               const std::function<void(const std::string& eventId)>& perform);
    /// Takes the lines of an event file, and the failure of their upload, if it failed.
    void LogEventsSent(std::span<const std::string> events, const std::optional<std::string>& failure);

    /// Oldest first; of every provider when no name is given.
    std::vector<DebugAnalyticsLog> GetLocalAnalyticsLog(std::string_view wrapperNameFilter = {}) const;
    void FlushAnalyticsLogs() { _logs.clear(); }

private:
    void Record(DebugAnalyticsLog entry, const Json& event);

    OrderedMap<std::string, DebugAnalyticsLog> _logs;
    bool _isRecordingEvents = false;
};

} // namespace Corvel::Sdk
