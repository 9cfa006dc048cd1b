/*
 * Turns calls about launches, games, transactions and loading into updates of the stored counters
 * and events for listeners. A tracking call generally writes the store first and raises its event
 * afterwards, so listeners read values that already include what is being reported. The monotonic
 * start time of the running game links `TrackGameStarted` to `TrackGameFinished`, and its presence
 * is what tells that a game runs. State and events live until the engine's shutdown.
 */
#include "sdk/tracking/AnalyticsManager.h"

#include "engine/data/DateTime.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/UntilShutdown.h"
#include "sdk/core/diagnostics/QuorvinLog.h"
#include "sdk/tracking/AnalyticsSessionManager.h"
#include "sdk/tracking/AnalyticsStorageHelper.h"
#include "sdk/tracking/performance/PerformanceTrackingManager.h"

#include <cstdint>
#include <utility>

namespace Corvel::Sdk {
namespace {

constexpr double MillisecondsPerSecond = 1000;

struct ManagerState {
    /// By the monotonic clock, while a game runs.
    std::optional<double> GameStartedAt;
    bool HasGameInteractableCalled = false;
    // Taken once, when this state is built, so loading steps reported later share it however far
    // apart they are.
    std::int64_t LoadingId = DateTime::UtcNow().ToUnixMilliseconds();
};

ManagerState& State() {
    return Engine::UntilShutdown<ManagerState>();
}

} // namespace

AnalyticsEvents& AnalyticsManager::Events() {
    return Engine::UntilShutdown<AnalyticsEvents>();
}

void AnalyticsManager::TrackApplicationLaunch() {
    // Counting comes first because `IsFirstAppLaunch` tests for a count of at most 1: the first
    // launch raises it to 1 and passes, the second makes it 2 and does not.
    AnalyticsStorageHelper::CountAppLaunch();
    // The session has to exist before the launch events go out, so that their listeners find its
    // identifier.
    AnalyticsSessionManager::Instance().Initialize();
    if (AnalyticsStorageHelper::IsFirstAppLaunch()) {
        Events().OnApplicationFirstLaunchEvent.Raise();
    }
    Events().OnApplicationLaunchEvent.Raise();
}

bool AnalyticsManager::HasGameStarted() {
    return State().GameStartedAt.has_value();
}

void AnalyticsManager::TrackGameStarted(const GameStartedParameters& parameters) {
    // A start while another game runs replaces its start time and counts as one more game.
    State().GameStartedAt = Clock::Monotonic();
    AnalyticsStorageHelper::UpdateCurrentLevel(parameters.level);
    AnalyticsStorageHelper::IncrementGameCount();
    AnalyticsStorageHelper::BeginGameRound();
    AnalyticsStorageHelper::SetRvUsed(false);
    Events().OnGameStartedEvent.Raise(parameters);
}

void AnalyticsManager::TrackGameFinished(GameFinishedParameters parameters) {
    if (!HasGameStarted()) {
        QuorvinLog::LogWarning(Module::ANALYTICS, "QuorvinAnalytics",
                               "Game Finish was called before Game Started. Ignoring event.");
        return;
    }
    // Started at 100.0 and finished at 163.5 gives 63500 milliseconds. This overwrites any
    // duration that the caller passed.
    parameters.gameDuration = static_cast<int>((Clock::Monotonic() - *State().GameStartedAt) * MillisecondsPerSecond);
    AnalyticsStorageHelper::UpdateCurrentLevel(parameters.level);
    if (parameters.status) {
        AnalyticsStorageHelper::Increment(AnalyticsCounter::SuccessfulGames);
    }
    // A score equal to the stored best answers false.
    const bool isNewBest = AnalyticsStorageHelper::UpdateHighScore(parameters.score);
    Events().OnGamePlayed.Raise(AnalyticsStorageHelper::GetGameCount(), isNewBest);
    // Reset between the two events: listeners of `OnGamePlayed` still find a started game, those
    // of `OnGameFinishedEvent` do not. A second finish is then ignored by the check above.
    State().GameStartedAt.reset();
    Events().OnGameFinishedEvent.Raise(parameters);
    // Cleared only after the events, so their listeners can still tell whether a rewarded video
    // was shown during this game.
    AnalyticsStorageHelper::SetRvUsed(false);
}

void AnalyticsManager::TrackItemTransaction(const ItemTransactionParameters& parameters) {
    Events().OnTrackItemTransactionEvent.Raise(parameters);
}

void AnalyticsManager::TrackCustomEvent(std::string eventName, EventProperties eventProperties, std::string type,
                                        AnalyticsProviders analyticsProviders, EventProperties eventContextProperties) {
    // Filled in before the event is raised, so listeners can test the list for their own provider
    // without treating an empty one specially.
    if (analyticsProviders.empty()) {
        analyticsProviders = {AnalyticsProvider::FirebaseAnalytics, AnalyticsProvider::QuorvinAnalytics};
    }
    Events().OnTrackCustomEvent.Raise({std::move(eventName), std::move(eventProperties), std::move(type),
                                       std::move(analyticsProviders), std::move(eventContextProperties)});
}

void AnalyticsManager::TrackQuorvinFunnel(std::string funnelName, std::string stepName, int stepPosition,
                                          EventProperties contextVariables) {
    Events().OnTrackQuorvinFunnelEvent.Raise(
        {std::move(funnelName), std::move(stepName), stepPosition, std::move(contextVariables)});
}

void AnalyticsManager::StartTrackCustomPerformance(const std::string& key) {
    Engine::UntilShutdown<CustomPerformanceTrackingManager>().StartTracking(key);
}

void AnalyticsManager::StopTrackCustomPerformance(const std::string& key) {
    Engine::UntilShutdown<CustomPerformanceTrackingManager>().StopTracking(key);
}

LoadingTimeAnalyticsInfo AnalyticsManager::TrackLoadingStep(const std::string& step, double seconds) {
    const auto duration = static_cast<std::int64_t>(seconds * MillisecondsPerSecond);
    const std::int64_t now = DateTime::UtcNow().ToUnixMilliseconds();
    // Start and end come from one reading of the clock, so they differ by exactly the duration.
    // With 2.5 seconds and a clock at 1002500, the step runs from 1000000 to 1002500.
    const LoadingTimeAnalyticsInfo info{duration, now - duration, now, State().LoadingId};
    Events().OnLoadingStepEvent.Raise(step, info);
    return info;
}

void AnalyticsManager::OnGameInteractable() {
    // The flag is set before anything is raised, so a listener that calls this again causes no
    // second report.
    if (!std::exchange(State().HasGameInteractableCalled, true)) {
        Events().OnGameInteractableEvent.Raise(TrackLoadingStep("global", Time::SinceStartup()));
    }
}

} // namespace Corvel::Sdk
