#pragma once

#include <string>
#include <string_view>

namespace Corvel::Sdk {

/// The identity that a desktop shows to the privacy service and to analytics. It has no advertising identifier.
class PrivacyUtils {
public:
    static constexpr const char* AdvertisingId = "00000000-0000-0000-0000-000000000000";
    static constexpr bool IsAdTrackingEnabled = false;
    static constexpr const char* AuthorizationStatus = "NotDetermined";
    static constexpr int VendorIdScope = 0;

    static std::string GetVendorId();
    /// The player's country, such as "BR"; empty when it is not known.
    static std::string GetLocale();
    static bool IsValidEmail(std::string_view text);
};

} // namespace Corvel::Sdk
