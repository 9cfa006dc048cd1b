#include "sdk/QuorvinSettings.h"

#include "sdk/core/services/SettingsAsset.h"

#include <cstdlib>

namespace Corvel::Sdk {
namespace {

/// The game's own server serves the SDK's services too, and names them with CORVEL_SDK_HOST; an address set in the
/// settings file stands.
void TakeServiceAddressFromEnvironment(QuorvinSettings& settings) {
    const char* host = std::getenv("CORVEL_SDK_HOST");
    if (host == nullptr || *host == '\0') {
        return;
    }
    for (std::string* address : {&settings.RemoteConfigUrl, &settings.PrivacyUrl, &settings.AnalyticsUrl}) {
        if (address->empty()) {
            *address = host;
        }
    }
}

} // namespace

QuorvinSettings& QuorvinSettings::Get() {
    QuorvinSettings& settings = SettingsAsset<QuorvinSettings>::LoadOrDefault();
    TakeServiceAddressFromEnvironment(settings);
    return settings;
}

} // namespace Corvel::Sdk
