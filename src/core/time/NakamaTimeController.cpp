/*
 * Corrects the game's clock from a list of endpoints, within a limited time. StartSync runs two
 * routines side by side: SyncAsync asks the endpoints, and TimeOutAsync waits for the overall
 * limit. They meet in two flags: Apply sets _isSynced, FallBack sets _isUnavailable, and whichever
 * comes first makes the other do nothing until the next StartSync.
 */
#include "core/time/NakamaTimeController.h"

#include "core/logging/VandorLogger.h"
#include "engine/async/Waits.h"
#include "engine/net/Http.h"

#include <utility>

namespace Corvel {

namespace {

constexpr int MaxAttempts = 2;
constexpr float RetryDelay = 1.f;
constexpr float RequestTimeout = 5.f;
// Two requests of 5 seconds with a 1 second pause between them can take 11 seconds, so this limit
// can strike during the second request, whose answer Apply then ignores.
constexpr float MaxTotalTimeout = 10.f;

void Warn(std::string_view message) {
    VandorLogger::LogWarning(fmt::format("NakamaTime: {}", message));
}

// Tries the JSON body first and the Date header second, so a successful answer with an unexpected
// body can still give the time. An empty result makes SyncAsync go on to its next attempt.
std::optional<DateTime> ReadTime(const HttpResponse& response) {
    if (!response.IsSuccess()) {
        VandorLogger::LogError("NakamaTime: Nakama Server time error: " + response.Error);
        return std::nullopt;
    }
    try {
        return ServerTime::FromBody(response.Body);
    } catch (const std::exception& failure) {
        Warn(fmt::format("Failed to parse Nakama server time - \"{}\", error:{}", response.Body, failure.what()));
    }
    try {
        return ServerTime::FromDateHeader(response);
    } catch (const std::exception& failure) {
        Warn(fmt::format("Failed to parse Google server time: {}", failure.what()));
    }
    return std::nullopt;
}

} // namespace

void NakamaTimeController::StartSync() {
    const CancellationToken token = _sync.Restart();
    if (ProviderFor(0).empty()) {
        // Offline by design: nothing failed, and the player's clock is the only one there is.
        static bool isToldOnce = false;
        if (!std::exchange(isToldOnce, true)) {
            VandorLogger::Log("NakamaTime: no time server is configured; using this machine's time.");
        }
        _isSynced = false;
        _isUnavailable = true;
        _clock.DropCorrection();
        return;
    }
    // Both flags must be down before the routines start: a leftover _isUnavailable would make
    // Apply discard the answer, and a leftover _isSynced would disable FallBack.
    _isSynced = false;
    _isUnavailable = false;
    TimeOutAsync(token).Forget();
    SyncAsync(token).Forget();
}

Task<> NakamaTimeController::SyncAsync(CancellationToken token) {
    for (int attempt = 0; !ProviderFor(attempt).empty(); ++attempt) {
        if (attempt > 0) {
            co_await Wait::Seconds(RetryDelay, token);
        }
        if (const auto serverUtc = ReadTime(co_await Http::GetAsync(ProviderFor(attempt), RequestTimeout, token))) {
            Apply(*serverUtc);
            co_return;
        }
        // The overall limit passed while the request was under way, so a further attempt would be
        // of no use.
        if (_isUnavailable) {
            Warn("Nakama Time Controller is unavailable.");
            co_return;
        }
        if (attempt + 1 >= MaxAttempts) {
            Warn("Nakama Time Controller could not sync time. Max attempts reached.");
            break;
        }
    }
    FallBack();
}

Task<> NakamaTimeController::TimeOutAsync(CancellationToken token) {
    co_await Wait::Seconds(MaxTotalTimeout, std::move(token));
    FallBack();
}

// Attempts go round the list: with one provider, attempt 1 asks it again; with two, it asks the
// second. An empty result means that there is nobody to ask, and the modulo is not reached for an
// empty list.
std::string NakamaTimeController::ProviderFor(int attempt) const {
    return _providers.empty() ? std::string() : _providers[attempt % _providers.size()];
}

void NakamaTimeController::Apply(DateTime serverUtc) {
    // The game has gone on with this machine's time, and must not see it jump.
    if (_isUnavailable) {
        return;
    }
    _clock.CorrectTo(serverUtc);
    _isSynced = true;
}

void NakamaTimeController::FallBack() {
    // The timeout is not cancelled by a successful sync, so it still arrives here later and must
    // leave the corrected clock alone.
    if (_isSynced || _isUnavailable) {
        return;
    }
    _isUnavailable = true;
    // A correction from an earlier sync may still be in place, and would otherwise outlast the
    // fallback.
    _clock.DropCorrection();
    Warn("Nakama Time Controller fallback to local time.");
}

} // namespace Corvel
