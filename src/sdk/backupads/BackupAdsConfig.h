#pragma once

#include "engine/data/Fields.h"

#include <string>
#include <string_view>

namespace Corvel::Sdk {

/// The remote switches of the SDK's own full-screen ads for the publisher's other games.
struct BackupAdsConfig {
    bool enabled = false;
    /// A cached video may play while the device is offline.
    bool enabledIfNoConnection = false;
    /// A random cached video plays, in place of the next in order.
    bool randomizeWaterfall = false;

    CORVEL_FIELDS(enabled, enabledIfNoConnection, randomizeWaterfall)
};

struct BackupInterstitialConfig : BackupAdsConfig {
    static constexpr std::string_view ClassName = "Quorvin.Tallix.BackupAds.BackupInterstitialConfig";
};

/// Where the cross-promotion and attribution services are: assets/config/settings/BackupAdsSettings.json. An empty
/// address is never contacted.
struct BackupAdsSettings {
    /// A scheme and a host, without a trailing slash.
    std::string ZephrinUrl;
    /// Sent as "Authorization: Token <it>". It comes with the build, never in the code.
    std::string ZephrinAccessToken;
    std::string AttributionClickUrl;
    std::string AttributionImpressionUrl;
    std::string AttributionRedirectUrl;

    CORVEL_FIELDS(ZephrinUrl, ZephrinAccessToken, AttributionClickUrl, AttributionImpressionUrl, AttributionRedirectUrl)

    /// The one record of this run, which a test may change.
    static BackupAdsSettings& Get();
};

} // namespace Corvel::Sdk
