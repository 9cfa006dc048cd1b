/*
 * Chooses what a player gets on asking for a rewarded video: the mediation's video, an
 * interstitial in its place, or a cross-promo backup. Show refuses while an earlier video is
 * closing, then follows CanShow, which puts a replacing interstitial before the video itself.
 * Loading changes come back through OnLoadingStateChanged, which raises the availability that
 * buttons can listen to. Availability is wider than CanShow: it also counts a backup, which Show
 * reaches through NOT_AVAILABLE.
 */
#include "sdk/mediation/RewardedVideo.h"

#include "sdk/backupads/BackupAdsManager.h"
#include "sdk/mediation/AdDisplayConditions.h"
#include "sdk/mediation/AdsManager.h"
#include "sdk/mediation/MediationAdapter.h"
#include "sdk/mediation/RewardedInterstitialVideo.h"
#include "sdk/remoteconfig/DravelManager.h"
#include "sdk/tracking/AnalyticsManager.h"

#include <fmt/format.h>

namespace Corvel::Sdk {

namespace {

RewardedReplaceState Replacement() {
    return AdsManager::GetRewardedInterstitial().GetRewardedReplaceState();
}

} // namespace

bool RewardedVideo::IsAvailable(bool showLogs) const {
    // The backup is asked only when neither the video nor an interstitial can be shown, so
    // showLogs matters only in that case.
    return IsLoaded() || Replacement() != RewardedReplaceState::DoNotReplaceRewarded ||
           BackupAdsManager::CanShowBackupRewardedVideo(showLogs);
}

RewardedVideo::InternalAdState RewardedVideo::CanShow() const {
    using enum InternalAdState;
    if (State() == AdLoadingState::NotInitialized) {
        return NOT_AVAILABLE;
    }
    // Tested before the video's own state, because an interstitial that earns more replaces even a
    // loaded video.
    if (Replacement() != RewardedReplaceState::DoNotReplaceRewarded) {
        return SHOW_INTERSTITIAL;
    }
    return IsLoaded() ? CAN_SHOW : NOT_AVAILABLE;
}

void RewardedVideo::Show(const AdCallback& onComplete, const std::string& tag) {
    // A second tap as a video closes: its ending has yet to reach the game, and the store has nothing loaded.
    if (AdsManager::Adapter().IsRewardedVideoClosing()) {
        LogWarning(fmt::format("A rewarded video was asked for ({}) while the last one closes", tag));
        // This refusal answers the caller directly, so it is not recorded as a display and raises
        // no event.
        onComplete(false);
        return;
    }
    // The order matters to listeners: the display conditions are updated before the game hears the
    // result, and the event comes after both.
    const AdCallback recordAndAnswer = WhileAlive(this, [this, onComplete](bool watched) {
        AdsManager::Conditions().RewardedVideoDisplayed(watched);
        onComplete(watched);
        OnRewardedVideoNotAvailableEvent.Raise();
    });
    const InternalAdState decision = CanShow();
    if (decision == InternalAdState::CAN_SHOW) {
        ShowMediated(recordAndAnswer, tag);
        return;
    }
    EndPair();
    if (decision == InternalAdState::SHOW_INTERSTITIAL) {
        AdsManager::GetRewardedInterstitial().Show(onComplete, Replacement(), tag);
    } else {
        BackupAdsManager::ShowCrossPromoRewardedVideo(recordAndAnswer);
    }
}

void RewardedVideo::ShowMediated(AdCallback callback, const std::string& tag) {
    try {
        BeginShow(std::move(callback), tag);
        AdsManager::Adapter().ShowRewardedVideo();
        AnalyticsManager::RewardedVideo::TrackShown(Report());
        PrepareForSecondAd();
    } catch (const std::exception& error) {
        LogError(fmt::format("Error trying to show rewarded video: {}", error.what()));
        Complete(false);
    }
}

void RewardedVideo::OnButtonShown(const std::string& tag) const {
    AdAnalyticsInfo report = Report();
    report.AdTag = tag;
    // Means that something can be shown, not that the video itself is loaded: a ready backup is
    // enough to report true.
    report.AdLoaded = IsAvailable(false);
    AnalyticsManager::RewardedVideo::TrackButtonShown(report);
}

void RewardedVideo::StartLoading() {
    const auto pairs = DravelManager::GetItemOrDefault<TwoAdsInARow>();
    ConfigurePairs(pairs.rvIsEnabled, pairs.rvFrequency, pairs.timeOut);
    AdsManager::Adapter().InitializeRewardedVideo();
}

void RewardedVideo::OnLoadingStateChanged() {
    // A load that has just begun only gets tracked. Availability is raised once the state is
    // something else, so a failed load updates it as well as a successful one.
    if (State() == AdLoadingState::Loading) {
        AnalyticsManager::RewardedVideo::TrackLoadRequest(Report());
        return;
    }
    UpdateAvailability();
    if (IsLoaded()) {
        AnalyticsManager::RewardedVideo::TrackLoaded(Report());
    }
}

} // namespace Corvel::Sdk
