/*
 * Carries the outcome of start-up as plain values to a callback that takes it by const reference;
 * the flags default to false.
 */
#pragma once

#include <functional>
#include <string>

namespace Corvel::Sdk {

/// How the SDK's start-up ended.
struct QuorvinTallixInitCallbackResult {
    bool AdsConsentGranted = false;
    bool AnalyticsConsentGranted = false;
    bool IsEmbargoCountry = false;
    bool IsAnalyticsEnforcementEnabled = false;
    std::string CountryCode;
};

using InitFinishedCallback = std::function<void(const QuorvinTallixInitCallbackResult&)>;

} // namespace Corvel::Sdk
