#pragma once

#include <string>

namespace Corvel::Sdk {

class AdDisplayConditions;
class Banner;
class Interstitial;
class MediationAdapter;
class RewardedInterstitialVideo;
class RewardedVideo;
struct AdFrequencyConfiguration;

/// Owns the SDK's ads, their pacing and their mediation, from first use until the engine's shutdown.
class AdsManager {
public:
    /// Reads the pacing. It is called again whenever the consent changes, and acts only once.
    static void Initialize();
    static bool IsInitialized();
    static void InitializeMediation(bool adsConsent);
    static std::string MediationName() { return "local"; }

    static Banner& GetBanner();
    static Interstitial& GetInterstitial();
    static RewardedVideo& GetRewardedVideo();
    static RewardedInterstitialVideo& GetRewardedInterstitial();
    static MediationAdapter& Adapter();

    static AdDisplayConditions& Conditions();
    static void SetInterstitialAdsDisplayConditions(const AdFrequencyConfiguration& frequency, float aoToFsCooldown);
    static void IncrementGamesPlayed();
    static bool EnableReplaceRewardedOnCpm();
    static bool EnableReplaceRewardedIfNotLoaded();
};

} // namespace Corvel::Sdk
