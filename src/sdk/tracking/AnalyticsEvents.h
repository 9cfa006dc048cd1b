/*
 * Gathers the typed events that connect analytics reporting with its listeners.
 * `AnalyticsManager::Events` hands out one shared instance; the tracking calls fill in a payload
 * and raise the matching member, and whoever subscribed to that member receives the payload. The
 * template arguments are therefore the contract between both sides, and changing them means
 * changing raisers and listeners together. Members declared as `AdEvent` share one payload type,
 * so a single helper can raise them.
 */
#pragma once

#include "engine/object/Event.h"
#include "sdk/tracking/AdAnalyticsInfo.h"
#include "sdk/tracking/AppAnalyticsInfo.h"
#include "sdk/tracking/GameAnalyticsInfo.h"

#include <string>

namespace Corvel::Sdk {

/// Everything that the analytics providers, and listeners inside the game, can hear. See `AnalyticsManager::Events`.
struct AnalyticsEvents {
    using AdEvent = Event<AdAnalyticsInfo>;

    // On a first launch this is raised before `OnApplicationLaunchEvent`, which still follows, so
    // a listener to both hears two events.
    Event<> OnApplicationFirstLaunchEvent;
    Event<> OnApplicationLaunchEvent;
    Event<> OnQXDebuggerOpenedEvent;
    /// The step's name, and its times.
    Event<std::string, LoadingTimeAnalyticsInfo> OnLoadingStepEvent;
    // `AnalyticsManager` raises this at most once per run, right after `OnLoadingStepEvent` has
    // carried the same times under the step name "global".
    Event<LoadingTimeAnalyticsInfo> OnGameInteractableEvent;
    Event<PerformanceMetricsAnalyticsInfo> OnTrackPerformanceMetricsEvent;
    Event<AttributionAnalyticsInfo> OnAttributionChangedEvent;
    Event<DravelInitAnalyticsInfo> OnQnStatusEvent;
    Event<DravelAbTestAnalyticsInfo> OnTrackDravelAbTestAssignmentEvent;
    Event<DravelAbTestAnalyticsInfo> OnTrackDravelAbTestExitEvent;

    Event<GameStartedParameters> OnGameStartedEvent;
    // Follows `OnGamePlayed` for the same game and carries the measured duration. A finish without
    // a start raises neither.
    Event<GameFinishedParameters> OnGameFinishedEvent;
    /// The count of games, and whether the score is a new best.
    Event<int, bool> OnGamePlayed;
    Event<ItemTransactionParameters> OnTrackItemTransactionEvent;
    Event<CustomEventInfo> OnTrackCustomEvent;
    Event<FunnelStepInfo> OnTrackQuorvinFunnelEvent;

    AdEvent OnInterstitialLoadRequestEvent;
    AdEvent OnInterstitialLoadedEvent;
    AdEvent OnInterstitialTriggeredEvent;
    AdEvent OnInterstitialShownEvent;
    AdEvent OnInterstitialClickedEvent;
    // The payload's `AdDuration` is measured only if a shown ad was noted before; otherwise it
    // stays as the caller left it.
    AdEvent OnInterstitialDismissedEvent;
    AdEvent OnInterstitialShowFailedEvent;
    Event<AdReviewAnalyticsInfo> OnInterstitialAdReviewEvent;

    AdEvent OnRewardedVideoLoadRequestEvent;
    AdEvent OnRewardedVideoLoadedEvent;
    // Leaves the breadcrumb "rv_triggered", the counterpart of "fs_triggered" for interstitials.
    AdEvent OnRewardedVideoButtonShownEvent;
    AdEvent OnRewardedVideoShownEvent;
    AdEvent OnRewardedVideoClickedEvent;
    AdEvent OnRewardedVideoClosedEvent;
    AdEvent OnRewardedVideoShowFailedEvent;
    Event<AdReviewAnalyticsInfo> OnRewardedVideoAdReviewEvent;

    AdEvent OnAppOpenTriggeredEvent;
    AdEvent OnShowAppOpenEvent;
    AdEvent OnAppOpenClickedEvent;
    AdEvent OnAppOpenDismissedEvent;
    AdEvent OnAppOpenShowFailedEvent;

    AdEvent OnNativeAdTriggeredEvent;
    AdEvent OnNativeAdShownEvent;
    AdEvent OnNativeAdClickedEvent;
    AdEvent OnNativeAdDismissedEvent;
    AdEvent OnNativeAdShowFailedEvent;

    AdEvent OnBannerShownEvent;
    AdEvent OnBannerClickedEvent;
    AdEvent OnMrecShownEvent;
    AdEvent OnMrecClickedEvent;

    Event<AudioAdAnalyticsInfo> OnAudioAdTriggeredEvent;
    Event<AudioAdAnalyticsInfo> OnAudioAdShownEvent;
    Event<AudioAdAnalyticsInfo> OnAudioAdClickedEvent;
    Event<AudioAdAnalyticsInfo> OnAudioAdWatchedEvent;
    Event<AudioAdAnalyticsInfo> OnAudioAdClosedEvent;
    Event<AudioAdAnalyticsInfo> OnAudioAdFailedEvent;
    Event<AudioAdAnalyticsInfo> OnAudioAdImpressionEvent;

    Event<ImpressionAnalyticsInfo> OnImpressionTrackedEvent;
    Event<AdIncidentAnalyticsInfo> OnAdIncident;
    Event<AdIncidentAnalyticsInfo> OnAdBlocked;
    Event<AdDataPassingAnalyticsInfo> OnAdDataPassing;

    Event<CrossPromoInitAnalyticsInfo> OnCrossPromoInitEvent;
    Event<CrossPromoAnalyticsInfo> OnCrossPromoShownEvent;
    Event<CrossPromoAnalyticsInfo> OnCrossPromoClickEvent;
    Event<CrossPromoInitAnalyticsInfo> OnBackupAdsInitEvent;
    Event<CrossPromoAnalyticsInfo> OnBackupAdsShownEvent;
    Event<CrossPromoAnalyticsInfo> OnBackupAdsClickEvent;
};

} // namespace Corvel::Sdk
