/*
 * Passes the bridge's calls to one library object that is kept until the engine's shutdown. The
 * publisher signals are set up first, then consent and parameters go out, and then the one-time
 * part applies the saved switches. Only in Standalone mode is the library itself started here,
 * with its events going to QelSdkCallbacks.
 */
#include "sdk/adnetwork/QelSdk.h"

#include "engine/runtime/UntilShutdown.h"
#include "sdk/adnetwork/QelLogger.h"
#include "sdk/adnetwork/QelPublisherSignals.h"
#include "sdk/adnetwork/QelSdkCallbacks.h"
#include "sdk/adnetwork/QelSdkDesktop.h"

namespace Corvel::Sdk::Qel {

namespace {

struct Bridge {
    QelSdkDesktop Library;
    // Tells that the one-time part of Initialize was entered, in either mode; the library's own
    // IsInitialized is a separate answer.
    bool IsInitialized = false;
};

} // namespace

IQelSdk& QelSdk::Platform() {
    return Engine::UntilShutdown<Bridge>().Library;
}

void QelSdk::Initialize(QelSdkInitializationMode initializationMode, bool hasUserConsent, bool isCcpaApplicable,
                        const OrderedMap<std::string, std::string>& extraParameters) {
    QelPublisherSignals::Initialize(hasUserConsent);
    SetHasUserConsent(hasUserConsent);
    // True only where CCPA applies and consent is missing; with consent, or where it does not
    // apply, false is sent.
    SetDoNotSell(isCcpaApplicable && !hasUserConsent);
    for (const auto& [key, value] : extraParameters) {
        SetSdkParameter(key, value);
    }
    // The exchange sets the flag and returns its old value, so the first call goes on and later
    // ones stop here. As this comes before the try, an error below does not lead to a second
    // attempt.
    if (std::exchange(Engine::UntilShutdown<Bridge>().IsInitialized, true)) {
        return;
    }
    try {
        SetTestAdsEnabled(QelPreferences::IsTestAdsEnabled());
        SetDebugModeEnabled(QelPreferences::IsDebugModeEnabled());
        if (initializationMode == QelSdkInitializationMode::Standalone) {
            Platform().InitializeSdk(QelSdkCallbacks::HandleEventBackgroundCallback);
        }
    } catch (const std::exception& error) {
        QelLogger::LogError(std::string("QelSdkInitializer initialization failed: ") + error.what());
    }
}

void QelSdk::SetDebugModeEnabled(bool enabled) {
    Platform().SetDebugModeEnabled(enabled);
    if (enabled) {
        SetSdkParameter("diagnostic_sampling_percentage", "100");
    }
}

std::optional<std::string> QelSdk::LogSdkDebugInfo() {
    return QelPublisherSignals::GetLastCollectedSignals();
}

} // namespace Corvel::Sdk::Qel
