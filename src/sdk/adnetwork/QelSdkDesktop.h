/*
 * Takes the ad library's place on a desktop: the setters write into one JSON object, and the
 * questions about readiness are answered with no. Loading, showing and initializing do nothing and
 * report nothing back, so a caller must check readiness instead of waiting for an event.
 */
#pragma once

#include "engine/data/Json.h"
#include "sdk/adnetwork/IQelSdk.h"

namespace Corvel::Sdk::Qel {

/// A desktop has no such library. This keeps what it is told, for the debugger's report, and never has an ad.
class QelSdkDesktop final : public IQelSdk {
public:
    void InitializeSdk(EventCallback) override {}
    bool IsInitialized() const override { return false; }
    void SetHasUserConsent(bool hasUserConsent) override { _told.Set("hasUserConsent", hasUserConsent); }
    void SetDoNotSell(bool doNotSell) override { _told.Set("doNotSell", doNotSell); }
    void SetDebugModeEnabled(bool enabled) override { _told.Set("verboseLogging", enabled); }
    // Keys given here share one flat object with the fixed ones, so a parameter named "testMode"
    // lands on the entry that SetTestAdsEnabled writes.
    void SetSdkParameter(const std::string& key, const std::string& value) override { _told.Set(key, value); }
    void SetPublisherSignal(const std::string& key, const std::string& value) override { _told.Set(key, value); }
    // Kept whole under its own key, not merged with the single signals.
    void SetPublisherSignals(const std::string& json) override { _told.Set("publisherSignals", json); }
    void SetTestAdsEnabled(bool enabled) override { _told.Set("testMode", enabled); }
    std::optional<std::string> LogSdkDebugInfo() const override { return _told.Dump(); }
    void LoadInterstitial() override {}
    bool IsInterstitialReady() const override { return false; }
    void ShowInterstitial() override {}
    void LoadRewardedAd() override {}
    bool IsRewardedAdReady() const override { return false; }
    void ShowRewardedAd() override {}

private:
    Json _told = Json::MakeObject();
};

} // namespace Corvel::Sdk::Qel
