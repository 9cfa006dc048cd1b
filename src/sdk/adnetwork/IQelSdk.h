/*
 * Separates the bridge from the native library: calls go down through the virtual methods, and
 * events come back as JSON through the one callback given to InitializeSdk.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Corvel::Sdk::Qel {

/// The native library of the publisher's own ad network.
class IQelSdk {
public:
    /// Takes one event as JSON, on any thread.
    using EventCallback = std::function<void(const std::string&)>;

    // Virtual so that an implementation can be destroyed through this interface.
    virtual ~IQelSdk() = default;

    // The callback may run off the main thread, so the receiver has to move its work to the right
    // thread itself.
    virtual void InitializeSdk(EventCallback onEvent) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetHasUserConsent(bool hasUserConsent) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual void SetDebugModeEnabled(bool enabled) = 0;
    virtual void SetSdkParameter(const std::string& key, const std::string& value) = 0;
    virtual void SetPublisherSignal(const std::string& key, const std::string& value) = 0;
    virtual void SetPublisherSignals(const std::string& json) = 0;
    virtual void SetTestAdsEnabled(bool enabled) = 0;
    virtual std::optional<std::string> LogSdkDebugInfo() const = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;
    virtual void LoadRewardedAd() = 0;
    virtual bool IsRewardedAdReady() const = 0;
    virtual void ShowRewardedAd() = 0;
};

} // namespace Corvel::Sdk::Qel
