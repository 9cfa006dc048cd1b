#pragma once

#include <string_view>

namespace Corvel::Sdk {

struct PrivacyConsent {
    bool adsConsent = false;
    bool analyticsConsent = false;

    bool operator==(const PrivacyConsent&) const = default;
};

/// The player's consent, and what it was given to, in the preference store.
class PrivacyCache {
public:
    static bool IsCachePresent();
    /// Nothing is granted until something is cached.
    static PrivacyConsent GetConsent();
    static void CacheConsent(PrivacyConsent consent);

    static bool GetAlreadyAppliedGdpr();
    /// Notes the policy's version, today's date and this build's partners, and that the service has yet to be told.
    static void CacheTerms(std::string_view privacyVersion, bool isAdTrackingEnabled);
    /// Whether the policy or the partners have changed since, or the consent has grown too old.
    static bool AreTermsOutdated(std::string_view privacyVersion, bool isAdTrackingEnabled);

    static bool NeedSendConsent();
    static void CacheNeedSendConsent(bool isNeeded);
    static bool UserRequestedToBeForgotten();
    static void CacheUserRequestedToBeForgotten(bool isRequested);
};

} // namespace Corvel::Sdk
