/*
 * Declares a cached front for the feature instance adapter, whose outcome reaches the caller as a
 * result or a FeatureInstanceError. The cached list and the user id beside it form one piece of
 * state, because a list belongs to one player. Readiness is asked of the adapter at each call and
 * is not stored here.
 */
#pragma once

#include "backend/client/adapters/GrpcUserClient.h"
#include "backend/services/features/GrpcFeatureInstanceClient.h"
#include "sdk/core/services/Result.h"

#include <optional>
#include <string>
#include <utility>

namespace Corvel::Backend {

enum class FeatureInstanceError { Success, NotReady, Cancelled, RequestFailed, InvalidArgument };

/// Keeps the list of feature instances of the signed-in player, until the next sign-in.
class FeatureInstanceService final : public Object {
public:
    using ListResult = Sdk::Result<FeatureInstanceListResult, FeatureInstanceError>;

    FeatureInstanceService(Ref<GrpcFeatureInstanceClient> client, Ref<GrpcUserClient> userClient)
        : _client(std::move(client)), _userClient(std::move(userClient)) {}

    bool IsReady() const { return _client->IsReady(); }
    /// Tries twice, and does not throw.
    Task<ListResult> List(CancellationToken token = {});
    void InvalidateListCache();

private:
    // The user id comes by value, so a coroutine can keep it across suspensions even if the cached
    // id changes meanwhile.
    Task<ListResult> FetchWithRetryAsync(std::string userId, CancellationToken token);
    Task<ListResult> AttemptAsync(std::string userId, CancellationToken token);

    Ref<GrpcFeatureInstanceClient> _client;
    Ref<GrpcUserClient> _userClient;
    // Empty means that nothing is cached, which is different from a cached list without instances.
    std::optional<FeatureInstanceListResult> _cachedResult;
    std::string _cachedUserId;
    int _initFailureCount = 0;
};

/// Holds the debug adapter.
class FeatureInstanceDebugService final : public Object {
public:
    explicit FeatureInstanceDebugService(Ref<GrpcFeatureInstanceDebugClient> client) : _client(std::move(client)) {}

private:
    Ref<GrpcFeatureInstanceDebugClient> _client;
};

} // namespace Corvel::Backend
