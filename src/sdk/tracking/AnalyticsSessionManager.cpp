/*
 * Keeps the current session and stores how many sessions and how many seconds of play this
 * installation has had. `Initialize` opens the first session and starts an endless one-second
 * count; after that, `OnNewEvent` opens another session when the gap between events grows too
 * long. Both paths go through `StartSession`, which replaces the session as a whole and tells the
 * listeners.
 */
#include "sdk/tracking/AnalyticsSessionManager.h"

#include "engine/async/Waits.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/Preferences.h"
#include "engine/data/codec/Guid.h"
#include "engine/runtime/UntilShutdown.h"

#include <map>
#include <string_view>
#include <utility>

namespace Corvel::Sdk {
namespace {

constexpr std::string_view SessionCountKey = "QUORVIN_ANALYTICS_SESSION_COUNT";
/// A JSON object from day to seconds played.
constexpr std::string_view PlayTimeKey = "QUORVIN_ANALYTICS_PLAYTIME";
constexpr int PlayTimeStepSeconds = 10;
constexpr std::size_t PlayTimeDaysKept = 90;

struct SessionManagerHolder {
    Ref<AnalyticsSessionManager> Manager = MakeRef<AnalyticsSessionManager>();
};

} // namespace

AnalyticsSessionManager& AnalyticsSessionManager::Instance() {
    return *Engine::UntilShutdown<SessionManagerHolder>().Manager;
}

void AnalyticsSessionManager::Initialize() {
    // The empty identifier marks a manager not yet started, so repeated calls do not start a
    // second counting loop.
    if (_session.id.empty()) {
        StartSession();
        CountSecondsAsync().Forget();
    }
}

void AnalyticsSessionManager::OnNewEvent() {
    const DateTime now = DateTime::UtcNow();
    // Each event restarts the measure, so it is the silence that counts and not the session's age.
    // With an interval of 300, events at 0, 200 and 450 share a session, and one at 800 opens the
    // next.
    if ((now - std::exchange(_lastEventCreationDate, now)).TotalSeconds() > _renewalIntervalSeconds) {
        StartSession();
    }
}

void AnalyticsSessionManager::AddToStoredSessionCount(int amount) {
    // Changes only the stored number; the running session keeps its `count`.
    Preferences::SetInt(SessionCountKey, Preferences::GetInt(SessionCountKey, 1) + amount);
}

void AnalyticsSessionManager::StartSession() {
    _session = {.id = Guid::New().ToString(), .count = Preferences::GetInt(SessionCountKey) + 1};
    Preferences::SetInt(SessionCountKey, _session.count);
    OnNewSession.Raise(_session);
}

Task<> AnalyticsSessionManager::CountSecondsAsync() {
    for (int seconds = 1;; ++seconds) {
        co_await Wait::UnscaledSeconds(1.f);
        ++_session.length;
        // `seconds` runs on across sessions, while `length` starts again from zero with each.
        if (seconds % PlayTimeStepSeconds == 0) {
            AddPlayTime(PlayTimeStepSeconds);
        }
    }
}

void AnalyticsSessionManager::AddPlayTime(int seconds) const {
    using Days = std::map<std::string, int>;
    Days days = JsonSerializer::TryDeserialize<Days>(Preferences::GetString(PlayTimeKey, "{}")).value_or(Days());
    days[DateTime::UtcNow().ToString("yyyy-MM-dd")] += seconds;
    // Keys written as year, month and day sort by date, so the first is the oldest. A new day on
    // top of 90 makes 91, and that oldest one goes.
    if (days.size() > PlayTimeDaysKept) {
        days.erase(days.begin());
    }
    Preferences::SetString(PlayTimeKey, JsonSerializer::Serialize(days));
}

} // namespace Corvel::Sdk
