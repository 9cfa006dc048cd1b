#pragma once

#include "engine/data/Fields.h"

#include <string>
#include <vector>

namespace Corvel::Sdk {

enum class BackupAdsState {
    Unknown = 0,
    Disabled = 1,
    NotInitialized = 2,
    WaitingInternetReachability = 3,
    Playing = 4,
    NoAds = 5
};
enum class BackupAdType { BackupFS = 0, BackupRV = 1 };

// What the cross-promotion service answers, with its own field names.

struct ZephrinGame {
    std::string id;
    std::string name;
    std::string apple_id;
    std::string bundle_id;
    std::string os_type;
    CORVEL_FIELDS(id, name, apple_id, bundle_id, os_type)
};

/// One promoted video. The last two fields are set here: where the video is kept, and its place in the waterfall.
struct ZephrinPromotedAsset {
    std::string id;
    std::string file_path;
    std::string file_url;
    std::string tracking_link;
    std::string tracking_impression;
    std::string cp_format;
    std::string store_ios_url;
    ZephrinGame game;
    std::string videoUrl;
    int videoIndex = 0;
    CORVEL_FIELDS(id, file_path, file_url, tracking_link, tracking_impression, cp_format, store_ios_url, game, videoUrl,
                  videoIndex)
};

struct ZephrinWaterfall {
    std::string id;
    std::string name;
    std::vector<ZephrinPromotedAsset> promote_assets;
    int first_time_videos_in_cache = 0;
    int buffer_videos = 0;
    std::string os_type;
    std::string strategy_id;
    CORVEL_FIELDS(id, name, promote_assets, first_time_videos_in_cache, buffer_videos, os_type, strategy_id)
};

/// How a request for the waterfall went.
struct ZephrinRequestInfo {
    float downloadTime = 0.f;
    bool hasTimeout = false;
    std::string gamesPromoted;
    std::string httpResponse;
    std::string data;
    ZephrinWaterfall waterfall;
};

/// What the request tells the service of this game and player.
struct GetGameInfoParameters {
    std::string bundleId;
    std::string cpFormat;
    std::string idfv;
    std::string osType;
    std::string adId;
    std::string waterfallGameList;
    std::string waterfallId;
    std::string userId;
    std::string sessionId;
    int sessionCount = 0;
    int appOpenCount = 0;
    int userGameCount = 0;
    std::string manufacturer;
    std::string deviceModel;
    std::string screenResolution;
    std::string appVersion;
    std::string gameWinRatio;
    bool restrictedPrivacy = false;
};

/// What is reported of one shown ad.
struct BackupAdsAnalyticsInfo {
    std::string bundleId;
    std::string filePath;
    std::string adjustAppId;
    std::string adGuid;
    std::string campaignId;
    std::string clickUrl;
    std::string redirectionUrl;
    std::string impressionUrl;
    std::string zephrinCampaignId;
    int adCount = 0;
    int gameCount = 0;
    std::string format;
};

/// One ad as it is shown.
struct BackupAdsInfo {
    BackupAdsInfo() = default;
    BackupAdsInfo(const ZephrinPromotedAsset& asset, BackupAdType type, bool restrictedPrivacy);

    std::string gameName;
    std::string bundleId;
    std::string videoUrl;
    std::string clickUrl;
    std::string impressionUrl;
    std::string redirectionUrl;
    int videoIndex = 0;
    std::string zephrinCampaignId;
    BackupAdType adType = BackupAdType::BackupFS;
    bool _restrictedPrivacy = false;
    // No attribution identifiers come with a promoted video.
    std::string adjustAppId;
    std::string adjustCampaignId;
    BackupAdsAnalyticsInfo _currentAnalyticsInfo;

    void RefreshAnalyticsCounterInfo();
};

} // namespace Corvel::Sdk
