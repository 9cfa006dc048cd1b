/*
 * Turns a promoted asset into the record of one ad and reports what happens to that ad. The
 * constructor of BackupAdsInfo gathers links and ids into _currentAnalyticsInfo, and
 * RefreshAnalyticsCounterInfo adds the counters just before a report. From there the record goes
 * two ways: as an event to the SDK's analytics, and as a web request to the attribution links. A
 * link that came with the ad is preferred, and one built from the settings stands in when it is
 * empty.
 */
#include "sdk/backupads/BackupAdsTracking.h"

#include "engine/data/codec/Guid.h"
#include "engine/net/Http.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Links.h"
#include "engine/runtime/Log.h"
#include "sdk/backupads/BackupAdsConfig.h"
#include "sdk/core/utils/Extensions.h"
#include "sdk/core/utils/PlatformUtils.h"
#include "sdk/privacy/PrivacyUtils.h"
#include "sdk/tracking/AnalyticsManager.h"
#include "sdk/tracking/AnalyticsStorageHelper.h"

namespace Corvel::Sdk {

namespace {

constexpr float PingTimeoutSeconds = 10.f;

// The ad's guid becomes the impression id, so the shown and click events of one ad can be matched.
// The campaign is the promoted asset's id, not campaignId.
CrossPromoAnalyticsInfo ToReport(const BackupAdsAnalyticsInfo& info) {
    return {.BundleId = info.bundleId,
            .FilePath = info.filePath,
            .ImpressionId = info.adGuid,
            .Format = info.format,
            .CampaignId = info.zephrinCampaignId,
            .AdCount = info.adCount,
            .GameCount = info.gameCount};
}

/// The answer is not looked at.
void Ping(std::string url) {
    // Empty means that neither the ad nor the settings supplied an address, so nothing is sent.
    if (url.empty()) {
        return;
    }
    // The task is let go, so a slow or failed request does not hold up the ad and is not reported
    // here.
    Http::GetAsync(std::move(url), PingTimeoutSeconds).Forget();
}

} // namespace

BackupAdsInfo::BackupAdsInfo(const ZephrinPromotedAsset& asset, BackupAdType type, bool restrictedPrivacy)
    : gameName(asset.game.name),
      bundleId(asset.game.bundle_id),
      videoUrl(asset.videoUrl),
      clickUrl(asset.tracking_link),
      impressionUrl(asset.tracking_impression),
      redirectionUrl(asset.store_ios_url),
      videoIndex(asset.videoIndex),
      zephrinCampaignId(asset.id),
      adType(type),
      _restrictedPrivacy(restrictedPrivacy) {
    // Built in the body because it copies members set by the initializer list above. The app id
    // and campaign id are not taken from the asset, and both counters wait for
    // RefreshAnalyticsCounterInfo.
    _currentAnalyticsInfo = {.bundleId = bundleId,
                             .filePath = videoUrl,
                             .adjustAppId = adjustAppId,
                             .adGuid = Guid::New().ToString(),
                             .campaignId = adjustCampaignId,
                             .clickUrl = clickUrl,
                             .redirectionUrl = redirectionUrl,
                             .impressionUrl = impressionUrl,
                             .zephrinCampaignId = zephrinCampaignId,
                             .format = type == BackupAdType::BackupRV ? "BackupRV" : "BackupFS"};
}

// Reads the counters without raising them, so a newly shown ad has to be counted before this call.
// Rewarded videos and interstitials are counted apart.
void BackupAdsInfo::RefreshAnalyticsCounterInfo() {
    _currentAnalyticsInfo.adCount =
        AnalyticsStorageHelper::Get(adType == BackupAdType::BackupRV ? AnalyticsCounter::BackupRewardedVideosShown
                                                                     : AnalyticsCounter::BackupInterstitialsShown);
    _currentAnalyticsInfo.gameCount = AnalyticsStorageHelper::GetGameCount();
}

void BackupAdsAnalytics::TriggerZephrinInitFinished(const CrossPromoInitAnalyticsInfo& info) {
    AnalyticsManager::Events().OnBackupAdsInitEvent.Raise(info);
}

void BackupAdsAnalytics::TriggerInterstitialShown(const BackupAdsAnalyticsInfo& info) {
    AnalyticsManager::Events().OnBackupAdsShownEvent.Raise(ToReport(info));
}

void BackupAdsAnalytics::TriggerInterstitialClicked(const BackupAdsAnalyticsInfo& info) {
    AnalyticsManager::Events().OnBackupAdsClickEvent.Raise(ToReport(info));
}

// Joins the base for the purpose, a path, the app id and the query. With base B and app id X, an
// impression begins B/impression/X, while a click or redirection begins B/X with its own base. The
// path brings the slash, so a base ending in one would double it.
std::string BackupAdsAdjustTracking::FallbackUrl(const BackupAdsAnalyticsInfo& info, Purpose purpose) {
    const BackupAdsSettings& settings = BackupAdsSettings::Get();
    const std::string& base = purpose == Purpose::Click        ? settings.AttributionClickUrl
                              : purpose == Purpose::Impression ? settings.AttributionImpressionUrl
                                                               : settings.AttributionRedirectUrl;
    // An unset address gives an empty link, which the callers take as nothing to contact.
    if (base.empty()) {
        return {};
    }
    const std::string path = purpose == Purpose::Impression ? "/impression/" : "/";
    const Extensions::Query query{{"campaign", info.campaignId},
                                  {"creative", info.filePath},
                                  {"label", info.adGuid},
                                  {"adgroup", std::string(PlatformUtils::BundleId)},
                                  {"idfv", DeviceInfo::UniqueIdentifier()},
                                  {"idfa", PrivacyUtils::AdvertisingId},
                                  {"gps_adid", PrivacyUtils::AdvertisingId}};
    return base + path + info.adjustAppId + Extensions::ToQueryString(query);
}

void BackupAdsAdjustTracking::TriggerImpression(const BackupAdsAnalyticsInfo& info) {
    Ping(info.impressionUrl.empty() ? FallbackUrl(info, Purpose::Impression) : info.impressionUrl);
}

void BackupAdsAdjustTracking::TriggerClick(const BackupAdsAnalyticsInfo& info) {
    Ping(info.clickUrl.empty() ? FallbackUrl(info, Purpose::Click) : info.clickUrl);
}

void BackupAdsAdjustTracking::TriggerRedirection(const BackupAdsAnalyticsInfo& info) {
    // This link is opened for the player and not pinged. An empty one is passed over silently, and
    // a failed opening is only logged.
    const std::string url = info.redirectionUrl.empty() ? FallbackUrl(info, Purpose::Redirection) : info.redirectionUrl;
    if (!url.empty() && !Links::Open(url)) {
        Log::Warning("[BackupAdsManager] The store page could not be opened");
    }
}

} // namespace Corvel::Sdk
