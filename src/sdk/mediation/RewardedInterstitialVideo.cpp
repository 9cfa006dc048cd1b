#include "sdk/mediation/RewardedInterstitialVideo.h"

#include "sdk/mediation/AdsManager.h"
#include "sdk/mediation/MediationAdapter.h"
#include "sdk/mediation/RewardedVideo.h"
#include "sdk/tracking/AnalyticsManager.h"

namespace Corvel::Sdk {

RewardedReplaceState RewardedInterstitialVideo::GetRewardedReplaceState() const {
    using enum RewardedReplaceState;
    const RewardedVideo& video = AdsManager::GetRewardedVideo();
    if (!IsLoaded()) {
        return DoNotReplaceRewarded;
    }
    if (AdsManager::EnableReplaceRewardedIfNotLoaded() && !video.IsLoaded()) {
        return RewardedNotLoaded;
    }
    // A missing revenue counts as 0 and the comparison is strict, so a tie keeps the video: 0.02
    // against 0.01 replaces it, while 0.01 against 0.01, or two unknown revenues, do not.
    const bool earnsMore = Info().Revenue.value_or(0) > video.Info().Revenue.value_or(0);
    return AdsManager::EnableReplaceRewardedOnCpm() && earnsMore ? InterstitialCpmHigher : DoNotReplaceRewarded;
}

void RewardedInterstitialVideo::Show(AdCallback onComplete, RewardedReplaceState rewardedReplaceState,
                                     std::string tag) {
    // Must be set before the tracking calls below, because Report reads it to fill in the
    // replacement fields.
    _currentShowingRewardReplaceState = rewardedReplaceState;
    BeginShow(std::move(onComplete), std::move(tag));
    AnalyticsManager::Interstitial::TrackTriggered(Report());
    AnalyticsManager::Interstitial::TrackShown(Report());
    AdsManager::Adapter().ShowInterstitial(true);
}

void RewardedInterstitialVideo::StartLoading() {
    AdsManager::Adapter().InitializeInterstitial();
}

void RewardedInterstitialVideo::OnLoadingStateChanged() {
    const bool mayStandIn = AdsManager::EnableReplaceRewardedIfNotLoaded() || AdsManager::EnableReplaceRewardedOnCpm();
    // While the interstitial is still loading there is no result to act on, so the video's
    // listeners are told only once the state moves on.
    if (mayStandIn && State() != AdLoadingState::Loading) {
        AdsManager::GetRewardedVideo().UpdateAvailability();
    }
}

AdAnalyticsInfo RewardedInterstitialVideo::Report() const {
    using enum RewardedReplaceState;
    AdAnalyticsInfo report = FullScreenAd::Report();
    if (_currentShowingRewardReplaceState != DoNotReplaceRewarded) {
        report.IsFsShownInsteadOfRv = true;
        report.ReasonFsShownInsteadOfRv =
            _currentShowingRewardReplaceState == InterstitialCpmHigher ? "fs_higher_cpm" : "rv_not_loaded";
        report.RewardedVideoCpm = AdsManager::GetRewardedVideo().Info().Revenue;
    }
    return report;
}

} // namespace Corvel::Sdk
