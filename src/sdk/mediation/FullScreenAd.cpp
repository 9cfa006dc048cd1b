/*
 * Takes a full-screen ad from BeginShow to the one answer that Complete gives its caller, counting
 * and reporting it by its Kind. The outcome arrives from the adapter as OnFailedToShow or
 * OnDismissed. With pairs configured, PrepareForSecondAd raises the cover and times the first ad's
 * closing, and Dismiss then leaves the callback pending while StartSecondAd waits for another ad
 * or runs out of time.
 */
#include "sdk/mediation/FullScreenAd.h"

#include "engine/async/Waits.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/core/diagnostics/QuorvinLog.h"
#include "sdk/placeholder/AdCanvas.h"
#include "sdk/tracking/AnalyticsManager.h"

#include <fmt/format.h>

namespace Corvel::Sdk {

namespace {

/// A longer frame was spent in the background.
constexpr float LongestCountedFrame = 1.f;

} // namespace

// Ads hold their kind by reference, so a kind must outlive every ad made with it.
const FullScreenAd::Kind FullScreenAd::InterstitialKind{
    .Format = AdFormat::Interstitial,
    .ShortName = "FS",
    .LogTag = "AdsManager.Interstitial",
    .DismissError = "Error trying to dismiss interstitial ad : ",
    .Shown = AnalyticsCounter::InterstitialsShown,
    .Watched = AnalyticsCounter::InterstitialsWatched,
    .TrackClicked = AnalyticsManager::Interstitial::TrackClicked,
    .TrackDismissed = AnalyticsManager::Interstitial::TrackDismissed,
    .TrackShowFailed = AnalyticsManager::Interstitial::TrackShowFailed,
};

const FullScreenAd::Kind FullScreenAd::RewardedVideoKind{
    .Format = AdFormat::RewardedVideo,
    .ShortName = "RV",
    .LogTag = "AdsManager.RewardedVideo",
    .DismissError = "Error trying to dismiss rewarded video: ",
    .Shown = AnalyticsCounter::RewardedVideosShown,
    .Watched = AnalyticsCounter::RewardedVideosWatched,
    .TrackClicked = AnalyticsManager::RewardedVideo::TrackClicked,
    .TrackDismissed = AnalyticsManager::RewardedVideo::TrackClosed,
    .TrackShowFailed = AnalyticsManager::RewardedVideo::TrackShowFailed,
};

void FullScreenAd::BeginShow(AdCallback callback, std::string tag) {
    _callback = std::move(callback);
    // Counted first, so that AdCount in the reports of this show includes it.
    AnalyticsStorageHelper::Increment(_kind.Shown);
    OnAdShowLifecycleStart(std::move(tag));
    OnShow.Raise();
}

void FullScreenAd::Complete(bool result) {
    OnAdShowLifecycleEnd();
    EndPair();
    // The callback is taken out before it is called. It may begin another show without losing that
    // show's callback, and a second Complete finds nothing to answer.
    if (const AdCallback callback = std::exchange(_callback, {})) {
        // The adapter has yet to load the next ad, whatever the caller does with this one.
        Log::Guard([&] { callback(result); });
    }
}

void FullScreenAd::OnFailedToShow(const AdError& error) {
    // Built before Complete, because the callback may begin another show and change the tag and
    // the count.
    AdAnalyticsInfo report = Report();
    report.ErrorCode = error.ErrorCode;
    report.ErrorMessage = error.ErrorMessage;
    report.AdNetworkErrorCode = error.AdNetworkErrorCode;
    report.AdNetworkErrorMessage = error.AdNetworkErrorMessage;
    Complete(false);
    _kind.TrackShowFailed(report);
    QuorvinTallix::SetCrashReportingCustomData("error_message", error.ErrorMessage);
    QuorvinTallix::SetCrashReportingCustomData("ad_network_error_message", error.AdNetworkErrorMessage);
}

void FullScreenAd::OnDismissed(bool watched) {
    try {
        Dismiss(watched);
    } catch (const std::exception& error) {
        LogError(fmt::format("{}{}", _kind.DismissError, error.what()));
        // An exception while the close is handled must not leave the caller waiting or the cover
        // up.
        Complete(false);
    }
}

void FullScreenAd::Dismiss(bool watched) {
    if (watched) {
        AnalyticsStorageHelper::Increment(_kind.Watched);
    }
    AdAnalyticsInfo report = Report();
    if (_kind.Format == AdFormat::RewardedVideo) {
        report.AdReward = watched;
    }
    _kind.TrackDismissed(report);
    // Ends the first show here, because Complete may be many frames away while a second ad loads.
    OnAdShowLifecycleEnd();

    // With a frequency of 3, the third dismissal brings the count to 3 and a pair is due. If that
    // ad was not watched or the second one timed out, the count stays and the next ad is due as
    // well; only the dismissal of a second ad returns it to 0.
    _triggered = _isSecondAd ? 0 : _triggered + 1;
    if (watched && !_isSecondAd && IsPairDue(_triggered)) {
        StartSecondAd().Forget();
    } else {
        Complete(watched);
    }
}

void FullScreenAd::ConfigurePairs(bool isEnabled, int frequency, float timeOut) {
    _pairFrequency = isEnabled ? std::optional(frequency) : std::nullopt;
    _pairTimeOut = timeOut;
}

void FullScreenAd::PrepareForSecondAd() {
    // Looks one dismissal ahead: with a frequency of 3 and two ads dismissed, the cover goes up
    // behind the third.
    if (IsShowing() && !_isSecondAd && IsPairDue(_triggered + 1)) {
        AdCanvas::Instance().ShowLoadingAdScreen();
        MeasureDismissDelay().Forget();
    }
}

void FullScreenAd::EndPair() {
    _isSecondAd = false;
    AdCanvas::Instance().HideLoadingAdScreen();
}

Task<> FullScreenAd::MeasureDismissDelay() {
    _dismissDelay = 0.f;
    while (IsShowing() && !_isSecondAd) {
        co_await Wait::NextFrame();
        // Frames of 0.2, 5 and 0.1 seconds add up to 0.3.
        if (Time::UnscaledDelta() < LongestCountedFrame) {
            _dismissDelay += Time::UnscaledDelta();
        }
    }
    LogWarning(fmt::format("{} dismiss delay: {}s", _kind.ShortName, _dismissDelay));
}

Task<> FullScreenAd::StartSecondAd() {
    float elapsed = 0.f;
    while (!IsSecondAdReady()) {
        co_await Wait::NextFrame();
        elapsed += Time::UnscaledDelta();
        // The closing delay uses up part of the time-out: with 5 seconds allowed and 1 already
        // measured, 4 remain for loading. The answer is still true, since only a watched first ad
        // gets here.
        if (elapsed + _dismissDelay > _pairTimeOut) {
            LogWarning(fmt::format("Second {} loading timeout", _kind.ShortName));
            Complete(true);
            co_return;
        }
    }
    LogWarning(fmt::format("Second {} loaded in: {}s", _kind.ShortName, elapsed));
    // Set before the second show, so that its dismissal completes the pair instead of starting a
    // third ad.
    _isSecondAd = true;
    if (_kind.Format == AdFormat::RewardedVideo) {
        // The first video's close has still to reach the game before the second opens.
        co_await Wait::NextFrame();
    }
    ShowSecondAd(std::exchange(_callback, {}));
}

void FullScreenAd::LogError(std::string_view message) const {
    QuorvinLog::LogError(Module::ADS, _kind.LogTag, message);
}

void FullScreenAd::LogWarning(std::string_view message) const {
    QuorvinLog::LogWarning(Module::ADS, _kind.LogTag, message);
}

} // namespace Corvel::Sdk
