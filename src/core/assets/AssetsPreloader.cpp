/*
 * Preloads requested keys one at a time from a queue that a single coroutine drains. A key goes
 * through repeated attempts, each of which asks for the download size and fetches only when it is
 * above zero. Passing failures lead to a wait and another attempt, others end the key's turn. A
 * key that fails for good leaves the requested set, so it can be requested again, but its failure
 * is reported once until disposal.
 */
#include "core/assets/AssetsPreloader.h"

#include "core/assets/AssetLoadErrors.h"
#include "core/logging/VandorLogger.h"
#include "engine/assets/Assets.h"
#include "engine/math/Random.h"
#include "engine/net/Reachability.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

// The sixth counted failure gives up, so there are at most five delays between attempts.
constexpr int MaxAttempts = 6;
constexpr double FirstRetrySeconds = 5.;
constexpr double MaxRetrySeconds = 300.;
constexpr TimeSpan NetworkPollInterval = TimeSpan::FromSeconds(5.);

} // namespace

void AssetsPreloader::Request(const std::string& key) {
    if (IsDisposed() || !_requestedKeys.insert(key).second) {
        return;
    }
    _queue.push_back(key);
    // A running loop picks up the new key by itself. Starting a second one would break the
    // one-at-a-time order.
    if (!IsProcessing()) {
        _processing = ProcessQueue(LifetimeToken());
    }
}

Task<> AssetsPreloader::ProcessQueue(CancellationToken token) {
    while (!_queue.empty()) {
        // The key is moved out before the wait, because the queue can be changed or cleared while
        // the coroutine is suspended.
        const std::string key = std::move(_queue.front());
        _queue.pop_front();
        if (!co_await PreloadWithRetries(key, token)) {
            _requestedKeys.erase(key);
        }
    }
}

Task<bool> AssetsPreloader::PreloadWithRetries(std::string key, CancellationToken token) {
    int failedAttempts = 0;
    while (const std::exception_ptr failure = co_await Attempt(key, token)) {
        const bool isRetryable = IsRetryable(failure);
        // A failure while offline does not use up an attempt: the counter in the next branch is
        // not reached, and the key is tried again as soon as the network is back.
        if (isRetryable && !IsNetworkReachable()) {
            co_await WaitForNetwork(token);
        } else if (isRetryable && ++failedAttempts < MaxAttempts) {
            co_await Wait(GetRetryDelay(failedAttempts), token);
        } else {
            ReportFailure(key, failure);
            co_return false;
        }
    }
    co_return true;
}

Task<std::exception_ptr> AssetsPreloader::Attempt(std::string key, CancellationToken token) {
    try {
        if (co_await GetDownloadSize(key).WithCancellation(token) > 0) {
            co_await WaitForNetwork(token);
            co_await DownloadDependencies(key).WithCancellation(token);
        }
    } catch (const std::exception&) {
        co_return std::current_exception();
    }
    co_return nullptr;
}

Task<> AssetsPreloader::WaitForNetwork(CancellationToken token) {
    while (!IsNetworkReachable()) {
        co_await Wait(NetworkPollInterval, token);
    }
}

TimeSpan AssetsPreloader::GetRetryDelay(int failedAttempts) {
    // Doubles from the first delay: failures 1 to 5 give 5, 10, 20, 40 and 80 seconds.
    const double base = std::min(MaxRetrySeconds, std::ldexp(FirstRetrySeconds, failedAttempts - 1));
    // Spreads the delay over the upper half of the base, so a base of 40 with a draw of 0.5 waits
    // 30 seconds.
    return TimeSpan::FromSeconds(base * (0.5 + 0.5 * Random::Cosmetic().NextDouble()));
}

void AssetsPreloader::ReportFailure(const std::string& key, const std::exception_ptr& failure) {
    if (_reportedKeys.insert(key).second) {
        OnPreloadFailed(key, failure, AssetLoadErrors::IsCritical(failure));
    }
}

void AssetsPreloader::OnDispose() {
    _queue.clear();
    _requestedKeys.clear();
    _reportedKeys.clear();
}

bool AssetsPreloader::IsNetworkReachable() const {
    return Reachability::IsOnline();
}

Task<std::int64_t> AssetsPreloader::GetDownloadSize(std::string key) {
    if (!Assets::Contains(key)) {
        // This error carries no web request, so the default retry test rejects it and the key
        // fails on its first attempt.
        throw AssetError(fmt::format("Cannot preload the asset '{}': the catalogue has no such key", key));
    }
    co_return 0;
}

Task<> AssetsPreloader::DownloadDependencies(std::string) {
    return {};
}

bool AssetsPreloader::IsRetryable(const std::exception_ptr& failure) const {
    return AssetLoadErrors::IsRetryable(failure);
}

Task<> AssetsPreloader::Wait(TimeSpan delay, CancellationToken token) {
    return Delay(static_cast<float>(delay.TotalSeconds()), std::move(token));
}

void AssetsPreloader::OnPreloadFailed(const std::string& key, const std::exception_ptr& failure, bool isCritical) {
    if (isCritical) {
        VandorLogger::LogException(failure, LogCategory::Assets);
    } else {
        VandorLogger::LogError(fmt::format("[{}] Failed to preload: {}", key, AssetLoadErrors::Describe(failure)),
                               LogCategory::Assets);
    }
}

} // namespace Corvel
