/*
 * Loads the player's feature instances from the backend and maps each leaderboard config type to
 * the instance that carries it. Service start, session events and waiters all go through TryFetch,
 * whose two flags turn a call away while a fetch is marked as running or done. FetchAsync then
 * ends either in its success lines or in MarkFailed, and both finish with ReleaseWaiters, which
 * hands waiters a null pointer or the failure. The getters read whatever is stored at that moment,
 * so before a fetch completes they can answer with nothing.
 */
#include "social/session/NakamaFeaturesService.h"

#include "backend/client/package/BackendWaits.h"
#include "backend/services/CorvelLeaderboardsService.h"
#include "backend/services/CorvelNakamaPackage.h"
#include "backend/services/ServiceErrors.h"
#include "backend/services/features/FeatureInstanceService.h"
#include "core/logging/VandorLogger.h"
#include "engine/async/Waits.h"
#include "social/session/NakamaErrorReporting.h"
#include "social/session/NakamaService.h"

#include <fmt/format.h>

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvel {
namespace {

std::exception_ptr AuthenticationFailure() {
    return std::make_exception_ptr(NakamaErrorReporting::NetworkError("Nakama authentication failed"));
}

void ReportMissing(std::string_view complaint) {
    VandorLogger::LogError(fmt::format("[NakamaFeaturesService] {} Feature configs will not update.", complaint),
                           LogCategory::Nakama);
}

} // namespace

void NakamaFeaturesService::OnServiceInitialize() {
    // A missing service is only logged here. Later, TryFetch starts no fetch without
    // _featureInstances, and ResolveLeaderboardAsync throws without _leaderboards.
    _leaderboards = Backend::CorvelNakamaPackage::TryGet<Backend::CorvelLeaderboardsService>();
    if (!_leaderboards) {
        ReportMissing("Failed to get Nakama leaderboards service.");
    }
    _featureInstances = Backend::CorvelNakamaPackage::TryGet<Backend::FeatureInstanceService>();
    if (!_featureInstances) {
        ReportMissing("IFeatureInstanceService is not registered.");
    }
    _nakamaService->OnInitialized.Subscribe(this, &NakamaFeaturesService::TryFetch);
    _nakamaService->OnUserAuthenticated.Subscribe(this, &NakamaFeaturesService::OnUserAuthenticated);
    // The session may have settled before the subscriptions above, and OnInitialized is not raised
    // again, so the current state is looked at once directly.
    TryFetch();
}

Task<> NakamaFeaturesService::WaitUntilFeatureConfigsReadyAsync(CancellationToken token) {
    LifetimeToken().ThrowIfCancelled();
    if (_isFetchComplete) {
        co_return;
    }
    // Taken before TryFetch, which can fail at once: ReleaseWaiters then puts a fresh source into
    // _ready, and a task taken afterwards would miss that result.
    const Task<std::exception_ptr> ready = _ready.GetTask();
    TryFetch();
    // The caller's token goes to the timer only. The fetch is shared and runs on the service's own
    // lifetime token.
    co_await Wait::Any({ready, Wait::Seconds(FeatureConfigsReadyTimeoutSeconds, token)});
    if (ready.IsPending()) {
        throw NakamaErrorReporting::NetworkError(
            fmt::format("Timed out after {}s waiting for Nakama feature configs", FeatureConfigsReadyTimeoutSeconds));
    }
    // A null result means success. Rethrowing the stored pointer keeps the error's type, so
    // callers can still tell a cancellation from a network error.
    if (const std::exception_ptr failure = ready.Result()) {
        std::rethrow_exception(failure);
    }
}

std::optional<std::string> NakamaFeaturesService::GetLeaderboardInstanceId(const std::string& configType) const {
    const auto found = _leaderboardInstanceIds.find(configType);
    return found == _leaderboardInstanceIds.end() ? std::nullopt : std::optional(found->second);
}

std::vector<std::string> NakamaFeaturesService::GetInstanceIds(std::string_view featureId) const {
    std::vector<std::string> ids;
    for (const Backend::FeatureInstance& instance : _instances) {
        if (instance.FeatureId == featureId && instance.State == Backend::FeatureState::Running &&
            !instance.InstanceId.empty()) {
            ids.push_back(instance.InstanceId);
        }
    }
    return ids;
}

void NakamaFeaturesService::OnDispose() {
    if (const auto& session = _nakamaService.TryGet()) {
        session->OnInitialized.UnsubscribeAll(this);
        session->OnUserAuthenticated.UnsubscribeAll(this);
    }
    // Without this, anyone still waiting would sit until the timeout.
    ReleaseWaiters(std::make_exception_ptr(OperationCancelled()));
}

void NakamaFeaturesService::OnUserAuthenticated(bool authenticated) {
    if (authenticated) {
        TryFetch();
    } else {
        // Waiters fail at once instead of running out their ten seconds, and the stored instances
        // are dropped.
        MarkFailed(AuthenticationFailure());
    }
}

void NakamaFeaturesService::TryFetch() {
    if (_isFetchComplete || _isFetching) {
        return;
    }
    // While the session is still Initializing neither branch applies; waiters stay pending until a
    // session event calls this again or their time runs out.
    if (_featureInstances && _featureInstances->IsReady() && _nakamaService->IsReady()) {
        FetchAsync().Forget();
    } else if (_nakamaService->State() == NakamaSessionState::Unavailable) {
        MarkFailed(AuthenticationFailure());
    }
}

Task<> NakamaFeaturesService::FetchAsync() {
    _isFetching = true;
    try {
        const auto list = co_await _featureInstances->List(LifetimeToken());
        if (list.IsFailure()) {
            // Turns a failed result into an exception, so that it takes the same path through the
            // catch below as a failed lookup.
            Backend::Rethrow(list.GetError());
        }
        _instances = list.Value().Instances;
        std::erase_if(_instances, [](const auto& instance) { return instance.FeatureId.empty(); });
        std::vector<Task<>> lookups;
        for (const Backend::FeatureInstance& instance : _instances) {
            if (instance.FeatureId == LeaderboardFeatureId) {
                lookups.push_back(ResolveLeaderboardAsync(instance.InstanceId));
            }
        }
        // All of them, so that none writes the lookup after a failure has cleared it.
        co_await Backend::BackendWaits::AllEnded(std::move(lookups));
    } catch (...) {
        MarkFailed(std::current_exception());
        // Going on would mark the failed fetch as complete.
        co_return;
    }
    // Both flags are set before the release, so that a resumed waiter finds the fetch complete.
    _isFetching = false;
    _isFetchComplete = true;
    ReleaseWaiters(nullptr);
}

// The id is taken by value because MarkFailed can clear _instances while this coroutine is
// suspended.
Task<> NakamaFeaturesService::ResolveLeaderboardAsync(std::string instanceId) {
    if (!_leaderboards || !_nakamaService->IsReady()) {
        throw NakamaErrorReporting::NetworkError("Nakama is not ready");
    }
    for (const auto& [containerId, configType] :
         co_await _leaderboards->GetConfigsAsync({instanceId}, LifetimeToken())) {
        // If instance "a1" carries config type "weekly", "weekly" now leads to "a1". Should two
        // instances carry the same type, the one written last wins.
        _leaderboardInstanceIds[configType] = instanceId;
    }
}

void NakamaFeaturesService::MarkFailed(const std::exception_ptr& failure) {
    // With both flags down, the next TryFetch may start over.
    _isFetching = false;
    _isFetchComplete = false;
    _leaderboardInstanceIds.clear();
    _instances.clear();
    ReleaseWaiters(failure);
}

void NakamaFeaturesService::ReleaseWaiters(const std::exception_ptr& failure) {
    // The fresh source is in place before the old one completes, so a waiter that asks again while
    // being released waits for the next outcome, not this one.
    std::exchange(_ready, {}).TrySetResult(failure);
}

} // namespace Corvel
