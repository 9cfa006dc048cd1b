/*
 * Counts Unix seconds from a base time and the monotonic clock, so changing the device's date
 * while the game runs does not shift the result. Waking and returning from a pause set the base
 * from the device and make a request due; OnUpdate sends it, and a good answer replaces the base.
 * The state is shared through static functions, while the component only drives the requests.
 */
#include "core/time/TrustedTime.h"

#include "core/time/CorrectedClock.h"
#include "engine/net/Http.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Scenes.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr double ServerRefreshInSec = 4. * 60. * 60.;
constexpr float RequestTimeout = 30.f;

struct TrustedClock {
    std::int64_t EpochSecs = 0;
    /// The monotonic time at which `EpochSecs` held.
    std::optional<double> SetAt;
    double NextRefreshAt = 0.;
    bool IsTrusted = false;
    bool DebugUsed = false;

    // Base and monotonic mark are set together, since Timestamp adds the time passed since the
    // mark to the base.
    void Set(DateTime utc, bool isTrusted) {
        EpochSecs = utc.ToUnixSeconds();
        SetAt = Clock::Monotonic();
        IsTrusted = isTrusted;
    }
};

TrustedClock& State() {
    return Engine::UntilShutdown<TrustedClock>();
}

// Drops the fraction towards zero: 1.9 seconds become 1, and -1.9 become -1.
std::int64_t WholeSeconds(TimeSpan span) {
    return span.Ticks() / TimeSpan::TicksPerSecond;
}

} // namespace

std::int64_t TrustedTime::Timestamp() {
    const TrustedClock& state = State();
    // With a base of 1000 set at monotonic 50.0, a read at 57.9 gives 1007.
    return state.EpochSecs + (state.SetAt ? static_cast<std::int64_t>(Clock::Monotonic() - *state.SetAt) : 0);
}

bool TrustedTime::Trusted() {
    return State().IsTrusted;
}

bool TrustedTime::DebugUsed() {
    return State().DebugUsed;
}

std::int64_t TrustedTime::TimestampFromNow(TimeSpan span) {
    return TimestampFromNow(WholeSeconds(span));
}

std::string TrustedTime::ToString(std::int64_t timestamp, std::string_view format) {
    return DateTime::FromUnixSeconds(timestamp).ToString(format);
}

std::string TrustedTime::GetRemainingTimeFormatted(std::int64_t futureTime, std::string_view format) {
    // The difference is formatted as if it were a date: 3900 seconds become 01:05:00 on the first
    // day of the epoch, and 25 hours would show as 01:00:00. A moment already past is replaced by
    // the current time before the subtraction.
    return ToString(std::max(futureTime, Timestamp()) - Timestamp(), format);
}

void TrustedTime::ResetTime() {
    State().Set(DateTime::UtcNow(), /*isTrusted=*/false);
    // Makes a request due at the next update, whatever was left of the four hours.
    State().NextRefreshAt = 0.;
}

void TrustedTime::DEBUG_addTime(TimeSpan span) {
    // Moves only the base, so the next reset or server answer wipes the shift out. DebugUsed stays
    // set.
    State().EpochSecs += WholeSeconds(span);
    State().DebugUsed = true;
}

void TrustedTime::DEBUG_resetTime() {
    ResetTime();
    State().DebugUsed = true;
}

void TrustedTime::OnWake() {
    Scenes::KeepAcrossScenes(Owner());
    ResetTime();
}

void TrustedTime::OnUpdate() {
    if (!_serverEndpoint.empty() && Clock::Monotonic() >= State().NextRefreshAt) {
        // Set before the request starts; otherwise each frame would send another while the first
        // is under way. A failed request also waits for this time or the next reset.
        State().NextRefreshAt = Clock::Monotonic() + ServerRefreshInSec;
        StartRoutine(AskServerAsync()).Forget();
    }
}

void TrustedTime::OnApplicationPause(bool paused) {
    if (!paused) {
        ResetTime();
    }
}

Task<> TrustedTime::AskServerAsync() {
    const HttpResponse response = co_await Http::GetAsync(_serverEndpoint, RequestTimeout);
    if (response.Result == HttpResult::ConnectionError || response.Result == HttpResult::TimedOut) {
        // A game away from its server plays on this machine's time, and asks again at the next return or in 4 hours.
        Log::Info(fmt::format("Trusted Time: the time server is out of reach, so this machine's time stands. {}",
                              response.Error));
        // The state is left as it was: after a failed four-hourly refresh, the count from the
        // earlier server answer goes on.
        co_return;
    }
    try {
        if (!response.IsSuccess()) {
            throw std::runtime_error(response.Error);
        }
        State().Set(ServerTime::FromBody(response.Body), /*isTrusted=*/true);
    } catch (const std::exception& failure) {
        Log::Error(fmt::format("ERROR in Trusted Time.{}", failure.what()));
    }
}

} // namespace Corvel
