#pragma once

#include "engine/async/Task.h"
#include "engine/data/DateTime.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"
#include "sdk/tracking/AnalyticsConfig.h"

#include <string>

namespace Corvel::Sdk {

struct SessionInfo {
    std::string id;
    /// In seconds of play.
    int length = 0;
    /// The sessions of this installation so far.
    int count = 0;
};

/// Divides play into sessions: a new one starts with the launch, and with the first event after a long silence.
class AnalyticsSessionManager final : public Object {
public:
    Event<SessionInfo> OnNewSession;

    static AnalyticsSessionManager& Instance();

    void Initialize();
    void SetRenewalInterval(int seconds) { _renewalIntervalSeconds = seconds; }
    const SessionInfo& GetSessionInfo() const { return _session; }
    void OnNewEvent();
    static void AddToStoredSessionCount(int amount);

private:
    void StartSession();
    Task<> CountSecondsAsync();
    void AddPlayTime(int seconds) const;

    SessionInfo _session;
    DateTime _lastEventCreationDate = DateTime::UtcNow();
    int _renewalIntervalSeconds = AnalyticsConfig().sessionIdRenewalIntervalInSeconds;
};

} // namespace Corvel::Sdk
