#pragma once

#include "backend/services/features/FeatureInstance.h"
#include "core/async/AsyncService.h"
#include "core/services/CachedService.h"

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

class NakamaService;

namespace Backend {
class CorvelLeaderboardsService;
class FeatureInstanceService;
} // namespace Backend

/// Fetches the player's feature instances once the session is ready, and knows which of them carries each leaderboard.
/// It keeps the first list that it gets; after a failure the next waiter or sign-in tries again.
class NakamaFeaturesService final : public AsyncService {
public:
    static constexpr float FeatureConfigsReadyTimeoutSeconds = 10.f;
    static constexpr std::string_view LeaderboardFeatureId = "corvel_lb";

    void OnServiceInitialize() override;

    bool IsFeatureConfigsFetchComplete() const { return _isFetchComplete; }
    /// Fails as the fetch does, or as a network error when there is no session or the time runs out.
    Task<> WaitUntilFeatureConfigsReadyAsync(CancellationToken token = {});
    std::optional<std::string> GetLeaderboardInstanceId(const std::string& configType) const;
    /// Of the running instances only.
    std::vector<std::string> GetInstanceIds(std::string_view featureId) const;

private:
    void OnDispose() override;
    void OnUserAuthenticated(bool authenticated);
    void TryFetch();
    Task<> FetchAsync();
    Task<> ResolveLeaderboardAsync(std::string instanceId);
    void MarkFailed(const std::exception_ptr& failure);
    void ReleaseWaiters(const std::exception_ptr& failure);

    CachedService<NakamaService> _nakamaService;
    std::shared_ptr<Backend::CorvelLeaderboardsService> _leaderboards;
    std::shared_ptr<Backend::FeatureInstanceService> _featureInstances;
    std::map<std::string, std::string> _leaderboardInstanceIds;
    std::vector<Backend::FeatureInstance> _instances;
    /// With the failure, if there was one.
    CompletionSource<std::exception_ptr> _ready;
    bool _isFetching = false;
    bool _isFetchComplete = false;
};

} // namespace Corvel
