/*
 * Keeps a Unix clock that counts on from an origin with the monotonic clock, so changes to the
 * device's clock do not move it between resets. ResetTime sets the origin from the device and
 * starts a loop that asks the date servers in turn and then the time service; the first answer
 * moves the origin. This happens on construction and whenever the network reports that it is
 * connected. UtcNow stands apart: it reads the device's clock and, if enabled, adds the debug
 * offset.
 */
#include "sdk/core/time/TrustedTimeService.h"

#include "engine/async/Waits.h"
#include "engine/data/Numbers.h"
#include "engine/data/Preferences.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "sdk/core/time/EngineTrustedTimeProvider.h"

#include <fmt/format.h>

namespace Corvel::Sdk {
namespace {

// Four hours.
constexpr double ServerRefreshInSec = 14400;
constexpr int DaysPerYear = 365;
constexpr int MaxDebugOffsetDays = 10 * DaysPerYear;

} // namespace

TrustedTimeService::TrustedTimeService(Handle<IConnectivityService> connectivity,
                                       std::vector<std::string> dateServerUrls, std::string timeServiceUrl)
    : _connectivityService(std::move(connectivity)),
      _dateServerUrls(std::move(dateServerUrls)),
      _timeServiceUrl(std::move(timeServiceUrl)),
      _debugOverrideDateTime(Preferences::GetInt("TrustedTime_overrideDateTime") == 1),
      _debugCheatOffset(
          TimeSpan::FromSeconds(Numbers::TryParseDouble(Preferences::GetString("TrustedTime_offset")).value_or(0))) {
    ResetTime();
    if (_connectivityService) {
        _connectivityService->OnConnectivityChanged.Subscribe(this, &TrustedTimeService::OnConnectivityChanged);
    }
}

DateTime TrustedTimeService::UtcNow() {
    // The limit is 3650 days. An offset of 4000 days is logged as 4000 / 365 = 10 years and
    // dropped.
    if (_debugCheatOffset.TotalDays() > MaxDebugOffsetDays) {
        Log::Error(fmt::format("[TrustedTime] Time debug offset is too large ({} years). Resetting to 0.",
                               _debugCheatOffset.Days() / DaysPerYear));
        _debugCheatOffset = {};
    }
    return _debugOverrideDateTime ? DateTime::UtcNow() + _debugCheatOffset : DateTime::UtcNow();
}

std::int64_t TrustedTimeService::Timestamp() const {
    return static_cast<std::int64_t>(_monotonicOrigin + Clock::Monotonic());
}

void TrustedTimeService::SetSyncedTime(std::int64_t epochSecs) {
    CountFrom(epochSecs);
    _isTrusted = true;
    // Raised last, so that handlers already see the new time and the trusted state.
    OnServerTimeSynced.Raise();
}

void TrustedTimeService::Dispose() {
    // The loop and the subscription both use this object, so both have to end before it does.
    _synchronization.Cancel();
    if (_connectivityService) {
        _connectivityService->OnConnectivityChanged.UnsubscribeAll(this);
    }
}

void TrustedTimeService::OnConnectivityChanged(NetworkState state) {
    if (state == NetworkState::Connected) {
        ResetTime();
    }
}

void TrustedTimeService::ResetTime() {
    _isTrusted = false;
    // The device's time goes in before the loop starts, so that it cannot overwrite a server's
    // answer.
    CountFrom(DateTime::UtcNow().ToUnixSeconds());
    KeepSynchronizedAsync(_synchronization.Restart()).Forget();
}

void TrustedTimeService::CountFrom(std::int64_t epochSecs) {
    // Keeps the rounding of the sum from reading one second early.
    constexpr double Slack = 0.001;
    // With an epoch of 1000 at monotonic 50 the origin is 950.001, and ten seconds later Timestamp
    // truncates 1010.001 to 1010. A sum of 1009.9999 would have given 1009.
    _monotonicOrigin = static_cast<double>(epochSecs) - Clock::Monotonic() + Slack;
}

Task<> TrustedTimeService::KeepSynchronizedAsync(CancellationToken token) {
    // A due time of 0 lets the first request go out at once. Later ones are counted from the end
    // of the last attempt, whether it succeeded or not. The loop has no exit of its own and relies
    // on the token to stop it.
    for (double due = 0;; due = Clock::Monotonic() + ServerRefreshInSec) {
        co_await Wait::Until([due] { return Clock::Monotonic() >= due; }, token);
        co_await GetServerTime(token);
    }
}

Task<> TrustedTimeService::GetServerTime(CancellationToken token) {
    for (const std::string& url : _dateServerUrls) {
        const TimeAnswer answer = co_await EngineTrustedTimeProvider::GetTimeFromUrl(url, token);
        if (answer.EpochSeconds) {
            co_return SetSyncedTime(*answer.EpochSeconds);
        }
        // Only the trust is withdrawn. The origin stays, so Timestamp runs on from the last time
        // that was set.
        _isTrusted = false;
        Log::Warning("[TrustedTime] " + answer.Failure + ". Falling back.");
    }
    // Without a time service the date servers are the only source, and the next attempt waits for
    // the loop.
    if (_timeServiceUrl.empty()) {
        co_return;
    }
    const TimeAnswer answer =
        co_await EngineTrustedTimeProvider::GetQuorvinTime(_timeServiceUrl + "/v2/server_time", token);
    if (answer.EpochSeconds) {
        co_return SetSyncedTime(*answer.EpochSeconds);
    }
    _isTrusted = false;
    Log::Warning("[TrustedTime] " + answer.Failure);
}

} // namespace Corvel::Sdk
