#pragma once

#include "engine/net/Http.h"
#include "sdk/tracking/EventProperties.h"

#include <optional>
#include <string>

namespace Corvel::Sdk {

enum class AdFormat { Banner, Interstitial, RewardedVideo, AppOpen, Mrec, Native };

/// One moment in an ad's life. Each kind of report fills what it knows; an empty text is left out of the event.
struct AdAnalyticsInfo {
    std::string AdTag;
    std::string AdNetworkName;
    std::string WaterfallTestName;
    std::string WaterfallName;
    std::string Creative;
    std::string ImpressionId;
    /// In milliseconds.
    int AdLoadingTime = 0;
    int AdCount = 0;
    std::optional<bool> IsFsShownInsteadOfRv;
    std::string ReasonFsShownInsteadOfRv;

    // The analytics manager fills these three in.
    int GameCount = 0;
    /// In milliseconds.
    int AdDuration = 0;
    std::string RewardFsType;

    // Of a trigger, or of a button that is shown.
    bool AdLoaded = false;
    std::optional<double> InterstitialCpm;
    std::optional<double> RewardedVideoCpm;

    /// Of a rewarded video that was closed.
    std::optional<bool> AdReward;

    // Of a failure.
    std::optional<int> ErrorCode;
    std::string ErrorMessage;
    std::optional<int> AdNetworkErrorCode;
    std::string AdNetworkErrorMessage;
};

struct AdReviewAnalyticsInfo {
    std::string AdReviewCreativeId;
    std::string Network;
    std::string CreativeId;
    std::string ImpressionId;
};

/// What one impression earned.
struct ImpressionAnalyticsInfo : AdAnalyticsInfo {
    AdFormat Format = AdFormat::Banner;
    std::string Id;
    std::string AdPlatform;
    std::string Precision;
    std::string AdUnitId;
    std::string AdUnitName;
    std::string AdUnitFormat;
    std::string Currency;
    std::optional<double> Revenue;
    std::string NetworkPlacementId;
    std::string Country;
    std::string AppVersion;

    // Only in the mediation platform's own records.
    std::string InstanceId;
    std::string InstanceName;
    /// "ab", "segment_name", "lifetime_revenue" and "conversion_value".
    EventProperties MediationContext;
};

struct AudioAdAnalyticsInfo {
    std::string NetworkName;
    std::string AudioAdsType;
    std::string ImpressionId;
    int AdCount = 0;
    int GameCount = 0;
    bool AdLoaded = false;
    std::optional<int> ErrorCode;
    double Revenue = 0;
    std::string AdUnitFormat;
};

struct AdIncidentAnalyticsInfo {
    std::string SdkName;
    std::string CreativeId;
    std::string AdUnitId;
    std::string AdNetwork;
    std::string Format;
    std::string BlockReasons;
    std::string ReportReasons;
    std::string ImpressionId;
};

struct AdDataPassingAnalyticsInfo {
    bool StatusSucceed = false;
    std::string Gender;
    double Randomness = 0;
};

/// The answer of the cross-promotion service.
struct CrossPromoInitAnalyticsInfo {
    int HttpResponse = 0;
    double DownloadTime = 0;
    std::string GamesPromoted;
    bool HasTimeout = false;
    std::string StrategyId;
};

struct CrossPromoAnalyticsInfo {
    std::string BundleId;
    std::string FilePath;
    std::string ImpressionId;
    std::string Format = "BigSquare";
    std::string CampaignId;
    int AdCount = 0;
    int GameCount = 0;
};

} // namespace Corvel::Sdk
