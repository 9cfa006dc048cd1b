/*
 * Reports the life of interstitials and rewarded videos, from load request to close or failure.
 * Each tracking call enriches the caller's info with the game count, the reward popup's type or
 * the time on screen, then passes it to `Report`, which raises the event and leaves a breadcrumb.
 * Both ad kinds share one state, so a single start time serves whichever ad is up. A duration
 * needs `TrackShown` to come before the call that ends the ad.
 */
#include "sdk/tracking/AnalyticsManager.h"

#include "engine/data/TimeSpan.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/UntilShutdown.h"
#include "sdk/QuorvinTallixCore.h"
#include "sdk/tracking/AnalyticsStorageHelper.h"

#include <string_view>
#include <utility>

namespace Corvel::Sdk {
namespace {

struct AdReportState {
    // Copied into interstitial reports and not cleared by them, so it holds until
    // `SetRewardFsType` is called again.
    std::string RewardFsType;
    /// By the monotonic clock, while an ad is up.
    std::optional<double> ShownAt;
};

AdReportState& AdState() {
    return Engine::UntilShutdown<AdReportState>();
}

// Accepts only events with the `AdAnalyticsInfo` payload. Listeners get the whole info, the crash
// report just four of its fields.
void Report(const AnalyticsEvents::AdEvent& event, std::string_view breadcrumb, const AdAnalyticsInfo& info) {
    event.Raise(info);
    QuorvinTallixCore::GetCrashReport().LogAdEvent(breadcrumb,
                                                   {info.AdNetworkName, info.AdTag, info.Creative, info.ImpressionId});
}

AdAnalyticsInfo WithGameCount(AdAnalyticsInfo info) {
    info.GameCount = AnalyticsStorageHelper::GetGameCount();
    return info;
}

AdAnalyticsInfo OfInterstitial(AdAnalyticsInfo info) {
    info.RewardFsType = AdState().RewardFsType;
    return WithGameCount(std::move(info));
}

AdAnalyticsInfo WithDuration(AdAnalyticsInfo info) {
    // Taking the start time also clears it, so one showing yields one duration. A show that failed
    // before `TrackShown` finds nothing here and keeps the caller's `AdDuration`.
    if (const auto shownAt = std::exchange(AdState().ShownAt, std::nullopt)) {
        // Shown at 12.0 and closed at 42.5 gives 30.5 seconds, reported as 30500. The monotonic
        // clock keeps a change of the system's date out of the result.
        info.AdDuration = static_cast<int>(TimeSpan::FromSeconds(Clock::Monotonic() - *shownAt).TotalMilliseconds());
    }
    return info;
}

} // namespace

void AnalyticsManager::Interstitial::SetRewardFsType(std::string type) {
    AdState().RewardFsType = std::move(type);
}

void AnalyticsManager::Interstitial::TrackLoadRequest(const AdAnalyticsInfo& info) {
    // The info goes out as given, without the game count or the popup's type that later
    // interstitial reports add.
    Report(Events().OnInterstitialLoadRequestEvent, "fs_load_requested", info);
}

void AnalyticsManager::Interstitial::TrackLoaded(AdAnalyticsInfo info) {
    Report(Events().OnInterstitialLoadedEvent, "fs_loaded", OfInterstitial(std::move(info)));
}

void AnalyticsManager::Interstitial::TrackTriggered(AdAnalyticsInfo info) {
    Report(Events().OnInterstitialTriggeredEvent, "fs_triggered", OfInterstitial(std::move(info)));
}

void AnalyticsManager::Interstitial::TrackShown(AdAnalyticsInfo info) {
    // Noted before the listeners run, so the time they take counts as part of the ad's duration.
    AdState().ShownAt = Clock::Monotonic();
    Report(Events().OnInterstitialShownEvent, "fs_shown", OfInterstitial(std::move(info)));
}

void AnalyticsManager::Interstitial::TrackClicked(AdAnalyticsInfo info) {
    Report(Events().OnInterstitialClickedEvent, "fs_clicked", OfInterstitial(std::move(info)));
}

void AnalyticsManager::Interstitial::TrackDismissed(AdAnalyticsInfo info) {
    Report(Events().OnInterstitialDismissedEvent, "fs_watched", WithDuration(OfInterstitial(std::move(info))));
}

void AnalyticsManager::Interstitial::TrackShowFailed(AdAnalyticsInfo info) {
    Report(Events().OnInterstitialShowFailedEvent, "fs_show_failed", WithDuration(OfInterstitial(std::move(info))));
}

void AnalyticsManager::RewardedVideo::TrackLoadRequest(const AdAnalyticsInfo& info) {
    Report(Events().OnRewardedVideoLoadRequestEvent, "rv_load_requested", info);
}

void AnalyticsManager::RewardedVideo::TrackLoaded(AdAnalyticsInfo info) {
    Report(Events().OnRewardedVideoLoadedEvent, "rv_loaded", WithGameCount(std::move(info)));
}

void AnalyticsManager::RewardedVideo::TrackButtonShown(AdAnalyticsInfo info) {
    Report(Events().OnRewardedVideoButtonShownEvent, "rv_triggered", WithGameCount(std::move(info)));
}

void AnalyticsManager::RewardedVideo::TrackShown(AdAnalyticsInfo info) {
    AdState().ShownAt = Clock::Monotonic();
    // Set before the event is raised, so a listener that reads the flag already sees this video
    // counted. The next start or finish of a game resets it.
    AnalyticsStorageHelper::SetRvUsed(true);
    Report(Events().OnRewardedVideoShownEvent, "rv_shown", WithGameCount(std::move(info)));
}

void AnalyticsManager::RewardedVideo::TrackClicked(AdAnalyticsInfo info) {
    Report(Events().OnRewardedVideoClickedEvent, "rv_clicked", WithGameCount(std::move(info)));
}

void AnalyticsManager::RewardedVideo::TrackClosed(AdAnalyticsInfo info) {
    Report(Events().OnRewardedVideoClosedEvent, "rv_watched", WithDuration(WithGameCount(std::move(info))));
}

void AnalyticsManager::RewardedVideo::TrackShowFailed(AdAnalyticsInfo info) {
    Report(Events().OnRewardedVideoShowFailedEvent, "rv_show_failed", WithDuration(WithGameCount(std::move(info))));
}

} // namespace Corvel::Sdk
