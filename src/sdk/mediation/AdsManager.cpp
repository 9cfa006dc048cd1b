/*
 * Keeps the adapter, the ad formats and the pacing in one Ads object and hands out references to
 * its parts. Initialize builds the pacing and feeds it the application's focus and pause changes;
 * InitializeMediation starts the adapter and the audio ads with the player's consent. The ads and
 * the adapter hold no pointers to each other: both sides find one another through these accessors.
 */
#include "sdk/mediation/AdsManager.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/UntilShutdown.h"
#include "sdk/QuorvinSettings.h"
#include "sdk/QuorvinTallixCore.h"
#include "sdk/adnetwork/QelDebuggerScreen.h"
#include "sdk/audioads/AudioAdsManager.h"
#include "sdk/debugger/DebuggerCanvas.h"
#include "sdk/mediation/AdDisplayConditions.h"
#include "sdk/mediation/AdsDebugScreen.h"
#include "sdk/mediation/Banner.h"
#include "sdk/mediation/Interstitial.h"
#include "sdk/mediation/MediationAdapter.h"
#include "sdk/mediation/RewardedInterstitialVideo.h"
#include "sdk/mediation/RewardedVideo.h"
#include "sdk/placeholder/LocalMediation.h"
#include "sdk/privacy/PrivacyManager.h"
#include "sdk/remoteconfig/DravelManager.h"

namespace Corvel::Sdk {

namespace {

struct Ads {
    // The adapter's constructor only stores the platform and its backoff callbacks. It must not
    // call AdsManager, which would ask for this object while it is still being built.
    Ref<MediationAdapter> Adapter = MakeRef<MediationAdapter>(MakeRef<LocalMediation>());
    Ref<Banner> BannerAd = MakeRef<Banner>();
    Ref<Interstitial> InterstitialAd = MakeRef<Interstitial>();
    Ref<RewardedVideo> RewardedAd = MakeRef<RewardedVideo>();
    Ref<RewardedInterstitialVideo> RewardedInterstitialAd = MakeRef<RewardedInterstitialVideo>();
    AdDisplayConditions Conditions;
    bool IsInitialized = false;
};

Ads& State() {
    return Engine::UntilShutdown<Ads>();
}

template <class Config>
Config RemoteOr(const Config& fallback) {
    // The fallback is used when remote config is off or delivers no item of this type; of several
    // items the first one counts.
    const auto items =
        QuorvinSettings::Get().UseRemoteConfig ? DravelManager::GetItems<Config>() : std::vector<Config>();
    return items.empty() ? fallback : items.front();
}

} // namespace

void AdsManager::Initialize() {
    // The flag is set before the work, so a repeated call neither subscribes twice nor resets the
    // pacing.
    if (std::exchange(State().IsInitialized, true)) {
        return;
    }
    const QuorvinSettings& settings = QuorvinSettings::Get();
    // Assigned in place, so references handed out earlier by Conditions() see the new pacing.
    Conditions() = AdDisplayConditions(RemoteOr(settings.AdFrequency), RemoteOr(settings.AppOpenAds));
    Debugger::DebuggerCanvas::Register<AdsDebugScreen>();
    Debugger::DebuggerCanvas::Register<Qel::QelDebuggerScreen>();
    Application::FocusChanged().Subscribe(&Adapter(),
                                          [](bool isFocused) { Conditions().OnApplicationFocus(isFocused); });
    Application::PauseChanged().Subscribe(&Adapter(), [](bool isPaused) {
        // A full-screen ad pauses the game too, so the pacing is told whether one was showing and
        // can tell that pause from the player leaving.
        Conditions().OnApplicationPause(isPaused, GetInterstitial().IsShowing() || GetRewardedVideo().IsShowing());
    });
}

void AdsManager::InitializeMediation(bool adsConsent) {
    const bool isCcpaApplicable = QuorvinTallixCore::GetPrivacy().IsCcpaApplicable();
    // With an empty app key the adapter logs an error and returns, and the audio ads are still
    // initialized after it.
    Adapter().Initialize(QuorvinSettings::Get().MediationAppKey, adsConsent, isCcpaApplicable);
    AudioAdsManager::Instance().Initialize(RemoteOr(QuorvinSettings::Get().AudioAds), /*networks=*/{}, adsConsent,
                                           isCcpaApplicable);
}

Banner& AdsManager::GetBanner() {
    return *State().BannerAd;
}

Interstitial& AdsManager::GetInterstitial() {
    return *State().InterstitialAd;
}

bool AdsManager::IsInitialized() {
    return State().IsInitialized;
}

RewardedVideo& AdsManager::GetRewardedVideo() {
    return *State().RewardedAd;
}

RewardedInterstitialVideo& AdsManager::GetRewardedInterstitial() {
    return *State().RewardedInterstitialAd;
}

MediationAdapter& AdsManager::Adapter() {
    return *State().Adapter;
}

AdDisplayConditions& AdsManager::Conditions() {
    return State().Conditions;
}

void AdsManager::SetInterstitialAdsDisplayConditions(const AdFrequencyConfiguration& frequency, float aoToFsCooldown) {
    Conditions() = Conditions().WithFrequency(frequency, aoToFsCooldown);
}

void AdsManager::IncrementGamesPlayed() {
    Conditions().IncrementGamesPlayed();
}

bool AdsManager::EnableReplaceRewardedOnCpm() {
    return Conditions().Frequency().enableReplaceRewardedIfInterstitialCpmHigher;
}

bool AdsManager::EnableReplaceRewardedIfNotLoaded() {
    return Conditions().Frequency().enableReplaceRewardedIfNotLoaded;
}

} // namespace Corvel::Sdk
