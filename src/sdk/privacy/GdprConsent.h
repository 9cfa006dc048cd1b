#pragma once

#include <string>

namespace Corvel::Sdk {

/// What the privacy module has found out, and what the player has allowed.
struct GdprConsent {
    bool IsGdprApplicable = false;
    bool ExplicitConsentGivenForAds = false;
    bool ExplicitConsentGivenForAnalytics = false;
    bool IsEmbargoedCountry = false;
    bool IsAdsEnforcement = false;
    bool IsAdjustEnforcement = false;
    std::string CountryCode;

    bool IsEEA() const {
        return IsGdprApplicable || CountryCode == "CH" || CountryCode == "NO" || CountryCode == "IS" ||
               CountryCode == "SI";
    }
};

} // namespace Corvel::Sdk
