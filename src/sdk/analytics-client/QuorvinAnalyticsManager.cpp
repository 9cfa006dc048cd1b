/*
 * Completes each event with its context and session, then sends it to the tracker or queues it
 * while there is none. Init creates the tracker and replays the queue through the same Deliver.
 * Context and session are fixed when the event is tracked, so a queued event keeps the values of
 * that moment, while the assignment is read only on delivery.
 */
#include "sdk/analytics-client/QuorvinAnalyticsManager.h"

#include "engine/data/DateTime.h"
#include "engine/object/Object.h"
#include "engine/runtime/UntilShutdown.h"
#include "sdk/QuorvinSettings.h"
#include "sdk/analytics-client/AnalyticsLog.h"
#include "sdk/analytics-client/Tracker.h"
#include "sdk/core/utils/Extensions.h"
#include "sdk/remoteconfig/DravelManager.h"
#include "sdk/remoteconfig/QuorvinConfig.h"
#include "sdk/tracking/AnalyticsSessionManager.h"

#include <utility>
#include <vector>

namespace Corvel::Sdk {
namespace {

struct ClientState {
    Ref<Tracker> EventTracker;
    QuorvinConfig Assignment;
    std::vector<ZotEvent> QueuedEvents;
};

ClientState& State() {
    return Engine::UntilShutdown<ClientState>();
}

// The order decides which value wins. try_emplace leaves an existing key alone, so the event's own
// context beats its custom variables, and those beat the global context. Event-specific values
// overwrite. If "level" is 3 in the event, 5 globally and 7 for this event name, 7 is sent.
void CompleteContext(ZotEvent& event) {
    if (QuorvinSettings::Get().IsLocalTimestampEnabled) {
        event.Context.try_emplace("local_created_at", Extensions::ToIsoFormat(DateTime::Now()));
    }
    for (const auto& [key, value] : event.CustomVariables) {
        event.Context.try_emplace(key, value);
    }
    for (const auto& [key, value] : QuorvinAnalyticsManager::GetGlobalContext().GetParameters()) {
        event.Context.try_emplace(key, value);
    }
    if (const auto* specific = QuorvinAnalyticsManager::GetEventSpecificContext().GetEventParameters(event.Name)) {
        for (const auto& [key, value] : *specific) {
            event.Context[key] = value;
        }
    }
}

void Deliver(ZotEvent event) {
    ClientState& state = State();
    if (state.EventTracker) {
        state.EventTracker->TrackEvent(event.ToJson(state.Assignment));
    } else {
        state.QueuedEvents.push_back(std::move(event));
    }
}

} // namespace

void QuorvinAnalyticsManager::Init(const AnalyticsConfig& config) {
    const QuorvinSettings& settings = QuorvinSettings::Get();
    ClientState& state = State();
    if (state.EventTracker || !settings.UseQuorvinAnalytics) {
        return;
    }
    AnalyticsLog::SetLogLevel(settings.AnalyticsClientLogLevel);
    AnalyticsLog::SetCustomLogger(ZotCustomLog{});
    // Has to be set before the replay below, because Deliver writes it into the JSON of each
    // event.
    state.Assignment = DravelManager::GetAssignment();
    state.EventTracker =
        MakeRef<Tracker>(config, settings.AnalyticsProxyServer,
                         settings.AnalyticsUrl.empty() ? "" : settings.AnalyticsUrl + "/push-analytics-v2");
    // The queue is moved out first and the tracker already exists, so Deliver sends these events
    // in order and doesn't queue them again.
    for (ZotEvent& event : std::exchange(state.QueuedEvents, {})) {
        Deliver(std::move(event));
    }
}

void QuorvinAnalyticsManager::TrackEvent(ZotEvent event) {
    CompleteContext(event);
    // Comes before the session is read, so that whatever the new event changes in the session is
    // already in the info it carries.
    AnalyticsSessionManager::Instance().OnNewEvent();
    event.Session = AnalyticsSessionManager::Instance().GetSessionInfo();
    Deliver(std::move(event));
}

GlobalContext& QuorvinAnalyticsManager::GetGlobalContext() {
    return Engine::UntilShutdown<GlobalContext>();
}

EventSpecificContext& QuorvinAnalyticsManager::GetEventSpecificContext() {
    return Engine::UntilShutdown<EventSpecificContext>();
}

} // namespace Corvel::Sdk
