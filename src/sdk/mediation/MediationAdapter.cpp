/*
 * Connects one mediation platform to the ads of AdsManager: it passes on their requests and turns
 * the platform's events into calls on them. Each format has a backoff that runs its load method,
 * moving to a longer delay after failures and starting over after a full-screen show. The
 * platform's single interstitial serves both Interstitial and RewardedInterstitialVideo, so both
 * hear of its loading, while the result of a show goes to the one that ShowInterstitial was told
 * about.
 */
#include "sdk/mediation/MediationAdapter.h"

#include "engine/async/Waits.h"
#include "sdk/adnetwork/QelSdk.h"
#include "sdk/core/diagnostics/QuorvinLog.h"
#include "sdk/mediation/AdsManager.h"
#include "sdk/mediation/Banner.h"
#include "sdk/mediation/Interstitial.h"
#include "sdk/mediation/RewardedInterstitialVideo.h"
#include "sdk/mediation/RewardedVideo.h"

#include <fmt/format.h>

namespace Corvel::Sdk {

namespace {

constexpr std::string_view Tag = "MediationAdapter";
/// Some networks report the reward just after the close.
constexpr float LateRewardSeconds = 0.25f;

/// Both of these wait for the mediation's one interstitial.
std::array<BaseAd*, 2> InterstitialUsers() {
    return {&AdsManager::GetInterstitial(), &AdsManager::GetRewardedInterstitial()};
}

} // namespace

// The backoff callbacks capture this, so the adapter must stay at one address for as long as they
// can run.
MediationAdapter::MediationAdapter(Ref<IMediationPlatform> platform)
    : _platform(std::move(platform)),
      _interstitialLoadingBackoff([this] { LoadInterstitial(); }),
      _rewardedLoadingBackoff([this] { LoadRewardedVideo(); }),
      _bannerLoadingBackoff([this] { LoadBanner(); }) {}

void MediationAdapter::Initialize(const std::string& appKey, bool consent, bool isCcpaApplicable) {
    // Returns before anything is subscribed or started, so without a key the ads stay
    // uninitialized and an early banner Show stays remembered.
    if (appKey.empty()) {
        QuorvinLog::LogError(Module::ADS, Tag, "No app identifier of the mediation is set for this platform.");
        return;
    }
    _appKey = appKey;
    Qel::QelSdk::SetSdkParameter("ads_enforcement", "false");
    Qel::QelSdk::SetHasUserConsent(consent);
    // True only where CCPA applies and consent was refused; consent, or a player outside CCPA,
    // gives false.
    Qel::QelSdk::SetDoNotSell(isCcpaApplicable && !consent);
    Qel::QelSdk::Initialize(Qel::QelSdkInitializationMode::WithMediation, consent, isCcpaApplicable);
    ListenToInterstitials();
    ListenToRewardedVideos();
    ListenToBanners();
    // Subscribed before the platform starts, in case it completes within the call.
    _platform->InitializationCompleted.Subscribe(this, &MediationAdapter::OnSdkInitialized);
    _platform->Initialize(appKey, consent);
}

void MediationAdapter::OnSdkInitialized() {
    // Set first, because BaseAd::Initialize does nothing until the adapter counts as initialized.
    _sdkInitialized = true;
    AdsManager::GetBanner().Initialize();
    AdsManager::GetInterstitial().Initialize();
    AdsManager::GetRewardedVideo().Initialize();
}

void MediationAdapter::ListenToInterstitials() {
    AdUnitEvents& events = _platform->InterstitialEvents;
    events.Loaded.Subscribe(this, [](const QuorvinAdInfo& info) {
        for (BaseAd* ad : InterstitialUsers()) {
            ad->OnLoadSuccess(info);
        }
    });
    events.LoadFailed.Subscribe(this, [this](const AdError&) {
        std::ranges::for_each(InterstitialUsers(), &BaseAd::OnLoadFailed);
        // The initial load used the delay of 0, so the first failure waits 1 second, the next 2,
        // then 4, up to 60.
        _interstitialLoadingBackoff.Start();
    });
    events.ShowFailed.Subscribe(this, [this](const AdError& error) {
        std::ranges::for_each(InterstitialUsers(), &BaseAd::OnSpent);
        ShownInterstitial().OnFailedToShow(error);
        _interstitialLoadingBackoff.Restart();
    });
    events.Impression.Subscribe(this, [this] { ShownInterstitial().OnImpression(); });
    events.Clicked.Subscribe(this, [this] { ShownInterstitial().OnClicked(); });
    events.Closed.Subscribe(this, [this] {
        // Spent before the dismissal is handled; otherwise a pair would take the ad just closed
        // for a loaded second one.
        std::ranges::for_each(InterstitialUsers(), &BaseAd::OnSpent);
        ShownInterstitial().OnDismissed(true);
        // Goes back to the first delay, which is 0, so the next load is asked for within this
        // call. It comes after the dismissal, so the finished ad's reports still carry its own id
        // and info.
        _interstitialLoadingBackoff.Restart();
    });
}

void MediationAdapter::InitializeInterstitial() {
    _interstitialLoadingBackoff.Restart();
}

void MediationAdapter::LoadInterstitial() {
    // Marked as loading before the platform is asked, so that a result given within Load is not
    // overwritten.
    std::ranges::for_each(InterstitialUsers(), &BaseAd::OnLoading);
    OnInterstitialLoadAttempt.Raise();
    _platform->Load(AdFormat::Interstitial);
}

void MediationAdapter::ShowInterstitial(bool isInterstitialShownInsteadOfRewarded) {
    // Stored before the show, since events raised during it already go through ShownInterstitial.
    // It keeps its value until the next show, so late events reach the same ad.
    _isInterstitialShownInsteadOfRewarded = isInterstitialShownInsteadOfRewarded;
    _platform->Show(AdFormat::Interstitial);
}

FullScreenAd& MediationAdapter::ShownInterstitial() const {
    if (_isInterstitialShownInsteadOfRewarded) {
        return AdsManager::GetRewardedInterstitial();
    }
    return AdsManager::GetInterstitial();
}

void MediationAdapter::ListenToRewardedVideos() {
    AdUnitEvents& events = _platform->RewardedEvents;
    events.Loaded.Subscribe(this, [this](const QuorvinAdInfo& info) {
        OnRewardedVideoAvailabilityChangeEvent.Raise(true);
        AdsManager::GetRewardedVideo().OnLoadSuccess(info);
    });
    events.LoadFailed.Subscribe(this, [this](const AdError& error) {
        OnRewardedVideoAvailabilityChangeEvent.Raise(false);
        QuorvinLog::LogError(Module::ADS, Tag,
                             fmt::format("OnRewardedAdLoadFailed - {} - {}", _appKey, error.ErrorMessage));
        AdsManager::GetRewardedVideo().OnLoadFailed();
        _rewardedLoadingBackoff.Start();
    });
    events.ShowFailed.Subscribe(this, [this](const AdError& error) {
        QuorvinLog::LogError(Module::ADS, Tag,
                             fmt::format("RewardedAdFailedToDisplayEvent - {} - {}", _appKey, error.ErrorMessage));
        AdsManager::GetRewardedVideo().OnSpent();
        AdsManager::GetRewardedVideo().OnFailedToShow(error);
        _rewardedLoadingBackoff.Restart();
    });
    events.Impression.Subscribe(this, [] { AdsManager::GetRewardedVideo().OnImpression(); });
    events.Clicked.Subscribe(this, [] { AdsManager::GetRewardedVideo().OnClicked(); });
    // Only noted here; the ad hears of the reward when FinishRewardedVideo dismisses it.
    events.Rewarded.Subscribe(this, [this] { _shouldReward = true; });
    events.Closed.Subscribe(this, [this] { FinishRewardedVideo().Forget(); });
}

void MediationAdapter::InitializeRewardedVideo() {
    _rewardedLoadingBackoff.Restart();
}

void MediationAdapter::LoadRewardedVideo() {
    AdsManager::GetRewardedVideo().OnLoading();
    _platform->Load(AdFormat::RewardedVideo);
}

void MediationAdapter::ShowRewardedVideo() {
    // Cleared before each show, so that an earlier video's reward cannot count for this one.
    _shouldReward = false;
    _platform->Show(AdFormat::RewardedVideo);
}

Task<> MediationAdapter::FinishRewardedVideo() {
    _isRewardedClosing = true;
    // A reward that came before the close needs no wait, and the video is then finished within the
    // Closed event.
    if (!_shouldReward) {
        // Unscaled, because the game may well be standing still until it hears the result.
        co_await Wait::UnscaledSeconds(LateRewardSeconds);
    }
    _isRewardedClosing = false;
    AdsManager::GetRewardedVideo().OnSpent();
    // The flag is read after the wait: a reward 0.1 seconds after the close still counts, and none
    // within 0.25 seconds means false.
    AdsManager::GetRewardedVideo().OnDismissed(_shouldReward);
    _rewardedLoadingBackoff.Restart();
}

void MediationAdapter::ListenToBanners() {
    AdUnitEvents& events = _platform->BannerEvents;
    events.Loaded.Subscribe(this, &MediationAdapter::OnBannerLoaded);
    events.LoadFailed.Subscribe(this, &MediationAdapter::OnBannerLoadFailed);
    events.Impression.Subscribe(this, [] { AdsManager::GetBanner().OnImpression(); });
    events.Clicked.Subscribe(this, [] { AdsManager::GetBanner().OnClicked(); });
}

void MediationAdapter::InitializeBanner() {
    _bannerLoadingBackoff.Reset();
    // Also clears the request to be shown, so LoadBanner does not show a banner that nobody has
    // asked for since.
    HideBanner();
    LoadBanner();
    // Comes after LoadBanner, whose OnLoading creates the ad id. A remembered Show replayed
    // earlier could copy an empty id, and the banner would not count as showing.
    AdsManager::GetBanner().OnInitialized();
}

void MediationAdapter::LoadBanner() {
    _platform->Load(AdFormat::Banner);
    AdsManager::GetBanner().OnLoading();
    // On a retry the platform's banner was destroyed after the failure, so a standing request to
    // show it has to be made again.
    if (_bannerAskedToBeShown) {
        ShowBanner();
    }
}

void MediationAdapter::ShowBanner() {
    _bannerAskedToBeShown = true;
    _platform->Show(AdFormat::Banner);
}

void MediationAdapter::HideBanner() {
    _bannerAskedToBeShown = false;
    _platform->HideBanner();
}

void MediationAdapter::DestroyBanner() {
    // Calls the platform directly, because the adapter's own HideBanner would drop the request
    // that a retry relies on.
    _platform->HideBanner();
    _platform->DestroyBanner();
}

void MediationAdapter::OnBannerLoaded(const QuorvinAdInfo& info) {
    Banner& banner = AdsManager::GetBanner();
    // The banner may have been disabled while this load was under way; the late arrival is then
    // destroyed instead of recorded.
    if (!banner.IsEnabled()) {
        DestroyBanner();
        return;
    }
    banner.OnLoadSuccess(info);
    _firstBannerInitialized = true;
}

void MediationAdapter::OnBannerLoadFailed(const AdError&) {
    Banner& banner = AdsManager::GetBanner();
    if (!banner.IsEnabled()) {
        DestroyBanner();
        return;
    }
    banner.OnLoadFailed();
    // Retries are needed only until the first success. After that the platform refreshes the
    // banner itself, and a failure just changes the state.
    if (!_firstBannerInitialized) {
        DestroyBanner();
        _bannerLoadingBackoff.Start();
    }
}

} // namespace Corvel::Sdk
