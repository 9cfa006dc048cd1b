#pragma once

#include "sdk/privacy/PrivacyCache.h"

#include <string_view>

namespace Corvel::Sdk {

/// Reports the consent screens to the publisher's analytics.
class PrivacyEventsManager {
public:
    static void OnGDPRDisplay();
    static void OnGDPRClick(std::string_view button);
    static void OnGDPRProceedClick(PrivacyConsent consent);
    static void OnLearnMoreDisplay();
    static void OnLearnMoreClick();
};

} // namespace Corvel::Sdk
