#pragma once

#include "sdk/mediation/ExpBackoff.h"
#include "sdk/mediation/IMediationPlatform.h"

namespace Corvel::Sdk {

class FullScreenAd;

/// Stands between the SDK's ads and the mediation: it keeps one ad of each format loading, retries on a growing delay,
/// and passes each callback to the ad that it concerns.
class MediationAdapter final : public Object {
public:
    Event<bool> OnRewardedVideoAvailabilityChangeEvent;
    Event<> OnInterstitialLoadAttempt;

    explicit MediationAdapter(Ref<IMediationPlatform> platform);

    /// Once the mediation has started, each format that is not disabled starts loading.
    void Initialize(const std::string& appKey, bool consent, bool isCcpaApplicable);
    bool IsSdkInitialized() const { return _sdkInitialized; }
    /// From a rewarded video's close until the game has heard how it ended.
    bool IsRewardedVideoClosing() const { return _isRewardedClosing; }
    const Ref<IMediationPlatform>& Platform() const { return _platform; }

    void InitializeInterstitial();
    void ShowInterstitial(bool isInterstitialShownInsteadOfRewarded);
    void InitializeRewardedVideo();
    void ShowRewardedVideo();

    void InitializeBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();

private:
    void OnSdkInitialized();
    void ListenToInterstitials();
    void ListenToRewardedVideos();
    void ListenToBanners();

    void LoadInterstitial();
    /// The interstitial, or the rewarded video's stand-in.
    FullScreenAd& ShownInterstitial() const;
    void LoadRewardedVideo();
    Task<> FinishRewardedVideo();
    void LoadBanner();
    void OnBannerLoaded(const QuorvinAdInfo& info);
    void OnBannerLoadFailed(const AdError& error);

    Ref<IMediationPlatform> _platform;
    std::string _appKey;
    ExpBackoff _interstitialLoadingBackoff;
    ExpBackoff _rewardedLoadingBackoff;
    ExpBackoff _bannerLoadingBackoff;
    bool _sdkInitialized = false;
    bool _isInterstitialShownInsteadOfRewarded = false;
    bool _shouldReward = false;
    bool _isRewardedClosing = false;
    bool _firstBannerInitialized = false;
    bool _bannerAskedToBeShown = false;
};

} // namespace Corvel::Sdk
