#pragma once

#include "sdk/mediation/FullScreenAd.h"

namespace Corvel::Sdk {

/// The full-screen ad between games.
class Interstitial final : public FullScreenAd {
public:
    enum class InternalAdState { CAN_NOT_SHOW, CAN_SHOW, NOT_AVAILABLE };

    /// Raised after the caller has heard that it was shown.
    Event<> OnClosed;

    Interstitial() : FullScreenAd(InterstitialKind) {}

    using BaseAd::IsLoaded;
    /// A backup ad counts too.
    bool IsLoaded(bool showLogs) const;
    InternalAdState GetShowStatus(bool ignoreConditions) const;
    bool ReadyToShow() const { return GetShowStatus(false) == InternalAdState::CAN_SHOW; }
    void Show(const AdCallback& onComplete, bool ignoreConditions, const std::string& tag);

private:
    void StartLoading() override;
    void OnLoadingStateChanged() override;
    void Complete(bool result) override;
    bool IsSecondAdReady() const override { return IsLoaded(true); }
    void ShowSecondAd(AdCallback pending) override { Show(pending, true, SecondAdTag); }
    void ShowMediated(const AdCallback& onComplete, const std::string& tag);
};

} // namespace Corvel::Sdk
