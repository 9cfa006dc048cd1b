#pragma once

#include "engine/data/Fields.h"

#include <string_view>

namespace Corvel::Sdk {

/// The SDK's own pacing of interstitials. A negative delay is not used.
struct AdFrequencyConfiguration {
    static constexpr std::string_view ClassName = "Quorvin.Tallix.Ads.AdFrequencyConfiguration";

    /// Summed over runs. It takes the place of the next one.
    int cumulativeDelayInSecondsBeforeFirstInterstitialAd = -1;
    int delayInSecondsBeforeFirstInterstitialAd = 30;
    int delayInSecondsBeforeSessionFirstInterstitialAd = -1;
    int delayInSecondsBetweenInterstitialAds = 30;
    /// After this many games the delay between two no longer holds.
    int maxGamesBetweenInterstitialAds = 3;
    int delayInSecondsBetweenRewardedVideoAndInterstitial = 5;
    bool enableReplaceRewardedIfInterstitialCpmHigher = false;
    bool enableReplaceRewardedIfNotLoaded = false;

    CORVEL_FIELDS(cumulativeDelayInSecondsBeforeFirstInterstitialAd, delayInSecondsBeforeFirstInterstitialAd,
                  delayInSecondsBeforeSessionFirstInterstitialAd, delayInSecondsBetweenInterstitialAds,
                  maxGamesBetweenInterstitialAds, delayInSecondsBetweenRewardedVideoAndInterstitial,
                  enableReplaceRewardedIfInterstitialCpmHigher, enableReplaceRewardedIfNotLoaded)
};

/// The pacing of app-open ads, in seconds. A negative value stands for the default.
struct AppOpenAdConfig {
    static constexpr std::string_view ClassName = "Quorvin.Tallix.Ads.AppOpenAdConfig";

    float minimumBackgroundTime = 60.f;
    float aoToAoCooldown = 60.f;
    float fsToAoCooldown = 0.f;
    float rvToAoCooldown = 5.f;
    float aoToFsCooldown = 0.f;

    CORVEL_FIELDS(minimumBackgroundTime, aoToAoCooldown, fsToAoCooldown, rvToAoCooldown, aoToFsCooldown)
};

/// How often a full-screen ad is followed by a second one.
struct TwoAdsInARow {
    static constexpr std::string_view ClassName = "Quorvin.Tallix.Ads.TwoAdsInARow";

    bool fsIsEnabled = false;
    bool rvIsEnabled = false;
    int fsFrequency = 0;
    int rvFrequency = 0;
    /// How long the second may take to load, counted from the start of the first.
    float timeOut = 0.f;

    CORVEL_FIELDS(fsIsEnabled, rvIsEnabled, fsFrequency, rvFrequency, timeOut)
};

} // namespace Corvel::Sdk
