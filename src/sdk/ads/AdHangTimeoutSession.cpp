/*
 * Races the callback of an ad against a countdown and passes on whichever ends first. Begin starts
 * the countdown and then the show; the callback, an exception from the show and the expired
 * countdown all lead to Resolve, which lets one result through.
 */
#include "sdk/ads/AdHangTimeoutSession.h"

#include "core/logging/VandorLogger.h"
#include "engine/async/Waits.h"
#include "engine/data/FormatText.h"
#include "engine/runtime/Application.h"

namespace Corvel {

namespace {

constexpr float FocusCheckSeconds = 0.5f;

} // namespace

AdHangTimeoutSession::AdHangTimeoutSession(float foregroundTimeoutSeconds, std::string logLabel,
                                           ResultCallback onResult)
    : _foregroundTimeoutSeconds(foregroundTimeoutSeconds),
      _logLabel(std::move(logLabel)),
      _onResult(std::move(onResult)) {}

void AdHangTimeoutSession::Begin(const ShowAction& showAd) {
    // Started before the show, because the SDK may call back from inside showAd, and a countdown
    // begun after that would run for a session already resolved.
    RunTimeout(_watcher.InitTokenSource()).Forget();
    try {
        // The callback holds a reference, so the session outlives a caller that drops its own for
        // as long as the SDK keeps the callback.
        showAd([self = Ref<AdHangTimeoutSession>(this)](bool result) { self->OnSdkCallback(result); });
    } catch (const std::exception& error) {
        VandorLogger::LogException(error, LogCategory::Ads);
        AbortOnException();
    }
}

void AdHangTimeoutSession::OnSdkCallback(bool result) {
    if (IsResolved()) {
        VandorLogger::LogWarning(
            FormatText("Ads: {0} callback arrived late (already resolved). result={1}", _logLabel, result),
            LogCategory::Ads);
    }
    Resolve(result);
}

Task<> AdHangTimeoutSession::RunTimeout(CancellationToken token) {
    float remaining = _foregroundTimeoutSeconds;
    bool wasFocused = Application::IsFocused();
    while (remaining > 0.f) {
        const float chunk = std::min(remaining, FocusCheckSeconds);
        co_await Wait::UnscaledSeconds(chunk, token);
        const bool isFocused = Application::IsFocused();
        if (isFocused) {
            // A chunk counts only if the game had the focus at both its ends. With a limit of 10
            // and 6 left, losing the focus holds it at 6, and the first check after the return
            // sets it back to 10.
            remaining = wasFocused ? remaining - chunk : _foregroundTimeoutSeconds;
        }
        wasFocused = isFocused;
    }
    VandorLogger::LogWarning("Ads: " + _logLabel + " hang-timeout forcing failure (SDK never resolved).",
                             LogCategory::Ads);
    Resolve(false);
}

void AdHangTimeoutSession::Resolve(bool result) {
    // The flag is set before the callback runs, so a second result, even one that arrives from
    // within that callback, stops here.
    if (std::exchange(_callbackHandled, true)) {
        return;
    }
    _watcher.Dispose();
    std::exchange(_onResult, {})(result);
}

Ref<AdHangTimeoutSession> AdHangTimeoutRunner::Begin(float foregroundTimeoutSeconds, std::string logLabel,
                                                     const AdHangTimeoutSession::ShowAction& showAd,
                                                     AdHangTimeoutSession::ResultCallback onResult) {
    auto session = MakeRef<AdHangTimeoutSession>(foregroundTimeoutSeconds, std::move(logLabel), std::move(onResult));
    session->Begin(showAd);
    return session;
}

} // namespace Corvel
