#pragma once

#include "engine/data/OrderedMap.h"
#include "engine/data/Preferences.h"
#include "sdk/adnetwork/IQelSdk.h"

namespace Corvel::Sdk::Qel {

enum class QelSdkInitializationMode { WithMediation, Standalone };

/// The two debug switches, which are applied at every start.
struct QelPreferences {
    static constexpr std::string_view TestAdsKey = "qel_test_ads_enabled";
    static constexpr std::string_view DebugModeKey = "qel_debug_mode_enabled";

    static bool IsTestAdsEnabled() { return Preferences::GetInt(TestAdsKey) == 1; }
    static void SetTestAdsEnabled(bool isOn) { Preferences::SetInt(TestAdsKey, isOn ? 1 : 0); }
    static bool IsDebugModeEnabled() { return Preferences::GetInt(DebugModeKey) == 1; }
    static void SetDebugModeEnabled(bool isOn) { Preferences::SetInt(DebugModeKey, isOn ? 1 : 0); }
};

/// The way to the publisher's own ad network. Under the mediation it only passes on consent, switches and signals.
class QelSdk {
public:
    static constexpr const char* PluginVersion = "1.1.0";

    /// Consent and parameters are sent on every call; the rest happens once.
    static void Initialize(QelSdkInitializationMode initializationMode = QelSdkInitializationMode::WithMediation,
                           bool hasUserConsent = true, bool isCcpaApplicable = false,
                           const OrderedMap<std::string, std::string>& extraParameters = {});
    static bool IsSdkInitialized() { return Platform().IsInitialized(); }

    static void SetHasUserConsent(bool hasUserConsent) { Platform().SetHasUserConsent(hasUserConsent); }
    static void SetDoNotSell(bool doNotSell) { Platform().SetDoNotSell(doNotSell); }
    static void SetSdkParameter(const std::string& key, const std::string& value) {
        Platform().SetSdkParameter(key, value);
    }
    static void SetTestAdsEnabled(bool enabled) { Platform().SetTestAdsEnabled(enabled); }
    static void SetDebugModeEnabled(bool enabled);
    static void SetPublisherSignal(const std::string& key, const std::string& value) {
        Platform().SetPublisherSignal(key, value);
    }
    static void SetPublisherSignals(const std::string& json) { Platform().SetPublisherSignals(json); }

    static void LoadInterstitial() { Platform().LoadInterstitial(); }
    static bool IsInterstitialReady() { return Platform().IsInterstitialReady(); }
    static void ShowInterstitial() { Platform().ShowInterstitial(); }
    static void LoadRewardedAd() { Platform().LoadRewardedAd(); }
    static bool IsRewardedAdReady() { return Platform().IsRewardedAdReady(); }
    static void ShowRewardedAd() { Platform().ShowRewardedAd(); }

    /// The library's own report.
    static std::optional<std::string> LogSdkStateSnapshot() { return Platform().LogSdkDebugInfo(); }
    /// The publisher signals that were sent last.
    static std::optional<std::string> LogSdkDebugInfo();

private:
    static IQelSdk& Platform();
};

} // namespace Corvel::Sdk::Qel
