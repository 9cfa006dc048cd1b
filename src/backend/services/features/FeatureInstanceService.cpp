/*
 * Answers the list of feature instances from a cache that belongs to one user, and fetches it when
 * the cache is empty. List checks readiness and the user, FetchWithRetryAsync allows one more try,
 * and AttemptAsync makes the call, turns exceptions into errors and fills the cache. Errors are
 * not cached, so the next List asks the backend again.
 */
#include "backend/services/features/FeatureInstanceService.h"

#include "sdk/core/diagnostics/LogContext.h"

#include <fmt/format.h>

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace Corvel::Backend {
namespace {

using ListError = Sdk::Error<FeatureInstanceError>;

void Warn(std::string_view message) {
    static Sdk::LogContext context("FeatureInstanceLogger");
    context.GetOrCreateCategory("Service").Reference().Warn(fmt::format("FeatureInstanceService.List: {}", message));
}

} // namespace

Task<FeatureInstanceService::ListResult> FeatureInstanceService::List(CancellationToken token) {
    if (!IsReady()) {
        co_return ListError(
            FeatureInstanceError::NotReady,
            "IFeatureInstanceClient is not initialized. Call INakamaApiService.InitializeAsync() first.");
    }
    const std::string userId = _userClient->UserId();
    // Stores the current user and compares the previous one in a single step. Going from "a" to
    // "b" drops the list of "a" and its failure count.
    if (std::exchange(_cachedUserId, userId) != userId) {
        InvalidateListCache();
    }
    if (_cachedResult) {
        co_return *_cachedResult;
    }
    // Each failed attempt counts, so one List whose two attempts both fail leaves 2, and the next
    // one warns.
    if (_initFailureCount > 1) {
        Warn("retrying after 2 init failures. The service may be in a degraded state.");
    }
    co_return co_await FetchWithRetryAsync(userId, token);
}

void FeatureInstanceService::InvalidateListCache() {
    _cachedResult.reset();
    _initFailureCount = 0;
}

// The parameters are taken by value, so they live in the coroutine's frame across suspensions.
Task<FeatureInstanceService::ListResult> FeatureInstanceService::FetchWithRetryAsync(std::string userId,
                                                                                     CancellationToken token) {
    const ListResult first = co_await AttemptAsync(userId, token);
    if (first.GetError().Code != FeatureInstanceError::RequestFailed) {
        co_return first;
    }
    Warn(fmt::format("first attempt failed ({}). Retrying once.", first.GetError().Message));
    // Cancelled between the attempts: the error still carries the first failure's exception.
    if (token.IsCancelled()) {
        co_return ListError(FeatureInstanceError::Cancelled, first.GetError().Exception);
    }
    const ListResult second = co_await AttemptAsync(userId, token);
    if (second.IsSuccess()) {
        Warn("retry succeeded after initial failure.");
    } else if (second.GetError().Code == FeatureInstanceError::RequestFailed) {
        Warn(fmt::format("retry also failed ({}). Returning RequestFailed.", second.GetError().Message));
    }
    co_return second;
}

Task<FeatureInstanceService::ListResult> FeatureInstanceService::AttemptAsync(std::string userId,
                                                                              CancellationToken token) {
    try {
        const FeatureInstanceListResult list = co_await _client->List(token);
        // The user may have changed during the wait. The caller still gets the list, but it must
        // not become the new user's cache.
        if (userId == _cachedUserId) {
            _cachedResult = list;
            _initFailureCount = 0;
        }
        co_return list;
    } catch (...) {
        // Both conditions matter: a cancellation that the caller's token did not ask for counts as
        // a failed request and can be retried.
        if (token.IsCancelled() && IsCancellation(std::current_exception())) {
            co_return ListError(FeatureInstanceError::Cancelled, std::current_exception());
        }
        ++_initFailureCount;
        co_return ListError(FeatureInstanceError::RequestFailed, std::current_exception());
    }
}

} // namespace Corvel::Backend
