#pragma once

#include "sdk/tracking/AdAnalyticsInfo.h"
#include "sdk/tracking/AnalyticsEvents.h"
#include "sdk/tracking/AppAnalyticsInfo.h"
#include "sdk/tracking/EventProperties.h"
#include "sdk/tracking/GameAnalyticsInfo.h"

#include <optional>
#include <string>

namespace Corvel::Sdk {

/// Turns the facade's calls into the events that the analytics providers send, and keeps the counters of games.
class AnalyticsManager {
public:
    /// Subscriptions last until the engine's shutdown.
    static AnalyticsEvents& Events();

    /// Counts this launch and its first session.
    static void TrackApplicationLaunch();

    static bool HasGameStarted();
    static void TrackGameStarted(const GameStartedParameters& parameters);
    static void TrackGameFinished(GameFinishedParameters parameters);
    static void TrackItemTransaction(const ItemTransactionParameters& parameters);

    /// With no providers it goes to the platform's and to the publisher's.
    static void TrackCustomEvent(std::string eventName, EventProperties eventProperties = {}, std::string type = {},
                                 AnalyticsProviders analyticsProviders = {},
                                 EventProperties eventContextProperties = {});
    static void TrackQuorvinFunnel(std::string funnelName, std::string stepName, int stepPosition,
                                   EventProperties contextVariables = {});

    static void StartTrackCustomPerformance(const std::string& key);
    static void StopTrackCustomPerformance(const std::string& key);

    /// Reports a step of the start-up that began that long ago.
    static LoadingTimeAnalyticsInfo TrackLoadingStep(const std::string& step, double seconds);
    /// Only the first call counts.
    static void OnGameInteractable();

    /// A desktop has no attribution service and no gaming identity.
    static std::optional<AttributionData> GetAttributionData() { return std::nullopt; }
    static std::string GetGamingId() { return {}; }

    /// What the interstitial reports. Each call also leaves a breadcrumb for crash reports.
    struct Interstitial {
        /// Names the reward popup that the next reports belong to; empty for none.
        static void SetRewardFsType(std::string type);

        static void TrackLoadRequest(const AdAnalyticsInfo& info);
        static void TrackLoaded(AdAnalyticsInfo info);
        static void TrackTriggered(AdAnalyticsInfo info);
        static void TrackShown(AdAnalyticsInfo info);
        static void TrackClicked(AdAnalyticsInfo info);
        static void TrackDismissed(AdAnalyticsInfo info);
        static void TrackShowFailed(AdAnalyticsInfo info);
    };

    struct RewardedVideo {
        static void TrackLoadRequest(const AdAnalyticsInfo& info);
        static void TrackLoaded(AdAnalyticsInfo info);
        static void TrackButtonShown(AdAnalyticsInfo info);
        static void TrackShown(AdAnalyticsInfo info);
        static void TrackClicked(AdAnalyticsInfo info);
        static void TrackClosed(AdAnalyticsInfo info);
        static void TrackShowFailed(AdAnalyticsInfo info);
    };
};

} // namespace Corvel::Sdk
