/*
 * Supplies the device's identifier and region, and checks the form of an email address locally.
 */
#include "sdk/privacy/PrivacyUtils.h"

#include "engine/data/Regex.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Locale.h"
#include "engine/runtime/UntilShutdown.h"

#include <fmt/format.h>

namespace Corvel::Sdk {

std::string PrivacyUtils::GetVendorId() {
    // Every analytics event asks, and the device reads its identifier from a file.
    struct VendorId {
        std::string Value = DeviceInfo::UniqueIdentifier();
    };
    return Engine::UntilShutdown<VendorId>().Value;
}

std::string PrivacyUtils::GetLocale() {
    return Locale::Region();
}

bool PrivacyUtils::IsValidEmail(std::string_view text) {
    constexpr std::size_t LongestAddress = 254;
    const std::string word = "[A-Za-z0-9!#$%\\&'*+/=?^_`{|}~\\-]+";
    const std::string label = "[A-Za-z0-9](?:[A-Za-z0-9\\-]*[A-Za-z0-9])?";
    return text.size() <= LongestAddress &&
           Regex(fmt::format("^{0}(?:\\.{0})*@(?:{1}\\.)+{1}\\z", word, label)).IsMatch(text);
}

} // namespace Corvel::Sdk
