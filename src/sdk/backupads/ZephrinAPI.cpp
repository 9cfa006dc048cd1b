/*
 * Talks to the cross-promotion service and brings its videos into the cache.
 * CreateDefaultGameInfoParameters gathers facts on the device, session and player,
 * CreateGameInfoRequest turns them into an address, and GetGameInfo sends it and ends in one of
 * its two callbacks. DownloadWaterfall then numbers the promoted assets and fetches each one on
 * its own, handing it over once it can be read from the cache. The settings and the stored test
 * mode are read again for each request.
 */
#include "sdk/backupads/ZephrinAPI.h"

#include "engine/data/JsonSerializer.h"
#include "engine/data/Numbers.h"
#include "engine/data/Preferences.h"
#include "engine/net/Http.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "sdk/backupads/BackupAdsConfig.h"
#include "sdk/backupads/ZephrinCache.h"
#include "sdk/core/services/SettingsAsset.h"
#include "sdk/core/utils/DeviceUtils.h"
#include "sdk/core/utils/Extensions.h"
#include "sdk/core/utils/PlatformUtils.h"
#include "sdk/privacy/PrivacyUtils.h"
#include "sdk/tracking/AnalyticsSessionManager.h"
#include "sdk/tracking/AnalyticsStorageHelper.h"
#include "sdk/tracking/AnalyticsUserIdHelper.h"

#include <fmt/format.h>

namespace Corvel::Sdk {

namespace {

std::string WinRatio() {
    const int games = AnalyticsStorageHelper::GetGameCount();
    // With no games played the ratio is 0, which avoids dividing by zero. The casts matter: three
    // wins in four games give 0.75, where whole numbers would give 0.
    const float ratio = games > 0 ? static_cast<float>(AnalyticsStorageHelper::Get(AnalyticsCounter::SuccessfulGames)) /
                                        static_cast<float>(games)
                                  : 0.f;
    return Numbers::Format(ratio, "0.##");
}

} // namespace

// Gathers the identifiers even under restricted privacy and only passes the flag on. Leaving them
// out is the task of CreateGameInfoRequest.
GetGameInfoParameters ZephrinAPI::CreateDefaultGameInfoParameters(std::string format, std::string gameList,
                                                                  std::string waterfallId, bool restrictedPrivacy) {
    const SessionInfo& session = AnalyticsSessionManager::Instance().GetSessionInfo();
    return {.bundleId = std::string(PlatformUtils::BundleId),
            .cpFormat = std::move(format),
            .idfv = DeviceInfo::UniqueIdentifier(),
            .osType = "android",
            .adId = PrivacyUtils::AdvertisingId,
            .waterfallGameList = std::move(gameList),
            .waterfallId = std::move(waterfallId),
            .userId = AnalyticsUserIdHelper::GetUserId(),
            .sessionId = session.id,
            .sessionCount = session.count,
            .appOpenCount = AnalyticsStorageHelper::GetAppLaunchCount(),
            .userGameCount = AnalyticsStorageHelper::GetGameCount(),
            .manufacturer = DeviceUtils::Manufacturer(),
            .deviceModel = DeviceUtils::Model(),
            .screenResolution = DeviceUtils::ScreenResolution(),
            .appVersion = PlatformUtils::Version,
            .gameWinRatio = WinRatio(),
            .restrictedPrivacy = restrictedPrivacy};
}

// The five fields here go out in both privacy modes. A new field that identifies the player or
// device belongs in the block below, or it would be sent for restricted players too.
std::string ZephrinAPI::CreateGameInfoRequest(const GetGameInfoParameters& parameters) {
    Extensions::Query query{{"qx_version", PlatformUtils::SdkVersion},
                            {"osType", parameters.osType},
                            {"bundleId", parameters.bundleId},
                            {"cpFormat", parameters.cpFormat},
                            {"screen_resolution", parameters.screenResolution}};
    if (!parameters.restrictedPrivacy) {
        query.insert(query.end(), {{"advertising_id", parameters.adId},
                                   {"idfv", parameters.idfv},
                                   {"user_id", parameters.userId},
                                   {"session_id", parameters.sessionId},
                                   {"session_count", std::to_string(parameters.sessionCount)},
                                   {"app_open_count", std::to_string(parameters.appOpenCount)},
                                   {"user_game_count", std::to_string(parameters.userGameCount)},
                                   {"manufacturer", parameters.manufacturer},
                                   {"model", parameters.deviceModel},
                                   {"app_version", parameters.appVersion},
                                   {"game_win_ratio", parameters.gameWinRatio},
                                   // An absent list travels as an empty value.
                                   {"waterfallGameList", parameters.waterfallGameList}});
        // An empty id is left out altogether, unlike the game list above it.
        if (!parameters.waterfallId.empty()) {
            query.emplace_back("waterfallId", parameters.waterfallId);
        }
    }
    // Stands outside the privacy block, so test mode works for restricted players as well.
    if (ZephrinTestModeManager::IsTestModeEnabled()) {
        query.emplace_back("is_test_mode_active", "true");
    }
    return BackupAdsSettings::Get().ZephrinUrl + "/api/sdk/game/" + Extensions::ToQueryString(query);
}

// The parameters and callbacks are taken by value because the coroutine goes on after the caller's
// own objects are gone.
Task<> ZephrinAPI::GetGameInfo(GetGameInfoParameters parameters, Callback onSuccess, Callback onFailure) {
    const BackupAdsSettings& settings = BackupAdsSettings::Get();
    ZephrinRequestInfo info;
    // Without an address no request is sent. The caller gets a failure with status "0", which
    // makes BackupAdsManager turn to its cached waterfall.
    if (settings.ZephrinUrl.empty()) {
        info.httpResponse = "0";
        onFailure(info);
        co_return;
    }
    // A monotonic clock keeps the measured time right when the device's wall clock is changed
    // during the request.
    const double sentAt = Clock::Monotonic();
    const HttpResponse response =
        co_await Http::SendAsync({.Url = CreateGameInfoRequest(parameters),
                                  .Headers = {{"Authorization", "Token " + settings.ZephrinAccessToken}},
                                  .TimeoutSeconds = TimeoutSeconds});
    info.downloadTime = static_cast<float>(Clock::Monotonic() - sentAt);
    // Two signs count as a timeout: the reported result, or a measured time that reached the
    // limit. A late but successful answer is therefore flagged and still goes to onSuccess.
    info.hasTimeout = info.downloadTime >= TimeoutSeconds || response.Result == HttpResult::TimedOut;
    info.httpResponse = std::to_string(response.StatusCode);
    if (response.Result == HttpResult::TimedOut) {
        Log::Warning("[ZephrinAPI] Timeout while getting info: " + response.Error);
        onFailure(info);
        co_return;
    }
    if (!response.IsSuccess()) {
        Log::Warning("[ZephrinAPI] Error while getting info: " + response.Error);
        onFailure(info);
        co_return;
    }
    // An empty or unreadable body is no failure: the waterfall stays empty and onSuccess runs,
    // which the manager records as NoAds.
    if (!response.Body.empty()) {
        info.data = response.Body;
        info.waterfall = JsonSerializer::TryDeserialize<ZephrinWaterfall>(response.Body).value_or(ZephrinWaterfall{});
    }
    onSuccess(info);
}

// Numbers the assets in place, which is why the waterfall is not const. Downloads are started
// without waiting for one another, so callbacks may come in another order than the list.
void ZephrinDownloader::DownloadWaterfall(ZephrinWaterfall& waterfall, const AssetCallback& onAssetDownloaded,
                                          bool overrideCache) {
    for (int index = 0; index < std::ssize(waterfall.promote_assets); ++index) {
        ZephrinPromotedAsset& asset = waterfall.promote_assets[index];
        // Must come before the download starts, since DownloadVideo works on its own copy of the
        // asset.
        asset.videoIndex = index;
        // A cached asset is handed over at once, within this call. With overrideCache set, as the
        // manager does, each video is fetched again.
        if (!overrideCache && ZephrinCache::IsCached(asset.id)) {
            onAssetDownloaded(ZephrinCache::GetAsset(asset.id));
            continue;
        }
        DownloadVideo(asset, onAssetDownloaded).Forget();
    }
}

// Owns copies of the asset and the callback, so replacing the waterfall during a download does not
// affect it. A refused id or a failed request ends without calling onSuccess, and that asset is
// simply left out.
Task<> ZephrinDownloader::DownloadVideo(ZephrinPromotedAsset asset, AssetCallback onSuccess) {
    // Its id names its files, so one from a server that could reach outside the cache is refused.
    if (!ZephrinCache::GetAssetPath(asset.id)) {
        Log::Warning("[ZephrinDownloader] Refused an asset whose id is no file name: " + asset.id);
        co_return;
    }
    const HttpResponse response = co_await Http::SendAsync({.Url = asset.file_url, .TimeoutSeconds = 0.f});
    if (!response.IsSuccess()) {
        Log::Warning("[ZephrinDownloader] Couldn't download video: " + asset.file_url);
        co_return;
    }
    ZephrinCache::SaveAsset(asset, response.Body);
    // Read back from the cache, so the callback receives what was really stored. If it cannot be
    // read, the callback gets an empty optional, which AddAssetToWaterfall logs and skips.
    std::optional<ZephrinPromotedAsset> kept = ZephrinCache::GetAsset(asset.id);
    if (kept) {
        // The place in the waterfall is this answer's, whatever an older file said.
        kept->videoIndex = asset.videoIndex;
    }
    onSuccess(kept);
}

BackupAdsSettings& BackupAdsSettings::Get() {
    return SettingsAsset<BackupAdsSettings>::LoadOrDefault();
}

bool ZephrinTestModeManager::IsTestModeEnabled() {
    return Preferences::GetInt(Key) == static_cast<int>(State::Enabled);
}

void ZephrinTestModeManager::SetTestMode(bool enabled) {
    // The new mode applies from the next request built, because CreateGameInfoRequest reads the
    // preference each time.
    Preferences::SetInt(Key, static_cast<int>(enabled ? State::Enabled : State::Disabled));
    Preferences::SaveInBackground();
}

} // namespace Corvel::Sdk
