#pragma once

#include "sdk/mediation/FullScreenAd.h"

namespace Corvel::Sdk {

/// The video that a player chooses to watch for a reward.
class RewardedVideo final : public FullScreenAd {
public:
    enum class InternalAdState { SHOW_INTERSTITIAL = 1, NOT_AVAILABLE, CAN_SHOW };

    Event<bool> OnRewardedVideoAvailabilityChangeEvent;
    /// Raised after each result, while the next video has yet to load.
    Event<> OnRewardedVideoNotAvailableEvent;

    RewardedVideo() : FullScreenAd(RewardedVideoKind) {}

    /// An interstitial or a backup ad that can stand in counts too.
    bool IsAvailable(bool showLogs) const;
    InternalAdState CanShow() const;
    void Show(const AdCallback& onComplete, const std::string& tag);
    void OnButtonShown(const std::string& tag) const;
    void UpdateAvailability() const { OnRewardedVideoAvailabilityChangeEvent.Raise(IsAvailable(true)); }

private:
    void StartLoading() override;
    void OnLoadingStateChanged() override;
    bool IsSecondAdReady() const override { return IsAvailable(true); }
    void ShowSecondAd(AdCallback pending) override { Show(pending, SecondAdTag); }
    void ShowMediated(AdCallback callback, const std::string& tag);
};

} // namespace Corvel::Sdk
