#pragma once

#include "engine/data/Fields.h"
#include "engine/math/Color.h"
#include "sdk/analytics-client/AnalyticsLog.h"
#include "sdk/audioads/AudioAdConfig.h"
#include "sdk/mediation/AdsConfiguration.h"

#include <string>
#include <vector>

namespace Corvel::Sdk {

struct QuorvinFunnelStepSettings {
    std::string stepName;
    int stepPosition = 0;

    CORVEL_FIELDS(stepName, stepPosition)
};

struct QuorvinFunnelSettings {
    std::string name;
    std::vector<QuorvinFunnelStepSettings> steps;

    CORVEL_FIELDS(name, steps)
};

/// A company that receives the player's data.
struct PrivacyInfo {
    std::string Name;
    std::string PrivacyPolicyUrl;

    CORVEL_FIELDS(Name, PrivacyPolicyUrl)
};

/// How the SDK is set up for this game: assets/config/settings/QuorvinSettings.json. A service whose address is empty
/// counts as unreachable, and is never contacted.
struct QuorvinSettings {
    /// The one record of this run, which a test may change.
    static QuorvinSettings& Get();

    bool AddLogTimestamp = false;

    bool UseRemoteConfig = true;
    /// These three are a scheme and a host, without a trailing slash.
    std::string RemoteConfigUrl;
    std::string PrivacyUrl;
    std::string AnalyticsUrl;

    bool UseQuorvinAnalytics = true;
    /// The key of each event's tracking signature, which the gateway must share.
    std::string AnalyticsSigningKey;
    std::string AnalyticsProxyServer;
    /// How much of the analytics client's own log is written; its exceptions are logged whatever this says.
    AnalyticsLogLevel AnalyticsClientLogLevel = AnalyticsLogLevel::DISABLED;
    bool IsLocalTimestampEnabled = false;
    bool UseFirebaseAnalytics = true;
    bool ReportFirebaseInstall = true;
    std::vector<QuorvinFunnelSettings> Funnels;

    /// Without it the mediation does not start, and no ad is ever offered.
    std::string MediationAppKey = "corvel-local";
    Color BannerBackgroundColor = Color::Hex(0x232A4D);
    // These three hold unless the remote configuration has their class.
    AdFrequencyConfiguration AdFrequency;
    AppOpenAdConfig AppOpenAds;
    AudioAdConfig AudioAds;

    std::vector<PrivacyInfo> AdvertisingPartners;
    std::vector<PrivacyInfo> AnalyticsPartners;

    CORVEL_FIELDS(AddLogTimestamp, UseRemoteConfig, RemoteConfigUrl, PrivacyUrl, AnalyticsUrl, UseQuorvinAnalytics,
                  AnalyticsSigningKey, AnalyticsProxyServer, AnalyticsClientLogLevel, IsLocalTimestampEnabled,
                  UseFirebaseAnalytics, ReportFirebaseInstall, Funnels, MediationAppKey, BannerBackgroundColor,
                  AdFrequency, AppOpenAds, AudioAds, AdvertisingPartners, AnalyticsPartners)
};

} // namespace Corvel::Sdk
