#include "sdk/QuorvinSettings.h"

#include "sdk/core/services/SettingsAsset.h"
#include "utils/LaunchEnvironment.h"

namespace Corvel::Sdk {
namespace {

/// The game's own server serves the SDK's services too; an address set in the settings file stands.
void TakeServiceAddressFromEnvironment(QuorvinSettings& settings) {
    const std::string host = LaunchEnvironment::SdkHost();
    if (host.empty()) {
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
