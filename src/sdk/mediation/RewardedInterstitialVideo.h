#pragma once

#include "sdk/mediation/FullScreenAd.h"

namespace Corvel::Sdk {

enum class RewardedReplaceState { DoNotReplaceRewarded, InterstitialCpmHigher, RewardedNotLoaded };

/// Shows the mediation's interstitial in place of a rewarded video. Closing it earns the reward.
class RewardedInterstitialVideo final : public FullScreenAd {
public:
    RewardedInterstitialVideo() : FullScreenAd(InterstitialKind) {}

    RewardedReplaceState GetRewardedReplaceState() const;
    void Show(AdCallback onComplete, RewardedReplaceState rewardedReplaceState, std::string tag);

private:
    void StartLoading() override;
    void OnLoadingStateChanged() override;
    AdAnalyticsInfo Report() const override;

    RewardedReplaceState _currentShowingRewardReplaceState = RewardedReplaceState::DoNotReplaceRewarded;
};

} // namespace Corvel::Sdk
