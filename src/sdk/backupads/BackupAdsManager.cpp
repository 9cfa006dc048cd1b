/*
 * Decides whether a backup ad may play, picks it and follows it from start to close. Initialize
 * asks the service for a waterfall; an answer starts the video downloads, while a failure falls
 * back on the cached waterfall, and both routes fill currentAssets. Show takes one asset from that
 * list, reports it and hands it to the canvas, whose callbacks come back to OnComplete, OnClicked
 * and OnClose. currentAdInfo marks an ad as playing from Show until OnClose, and CanShow refuses a
 * second one in between.
 */
#include "sdk/backupads/BackupAdsManager.h"

#include "engine/data/Preferences.h"
#include "engine/math/Random.h"
#include "engine/net/Reachability.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/UntilShutdown.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/backupads/BackupAdsCanvas.h"
#include "sdk/backupads/BackupAdsTracking.h"
#include "sdk/backupads/ZephrinAPI.h"
#include "sdk/backupads/ZephrinCache.h"
#include "sdk/mediation/AdDisplayConditions.h"
#include "sdk/mediation/AdsManager.h"
#include "sdk/mediation/Banner.h"
#include "sdk/mediation/RewardedVideo.h"
#include "sdk/remoteconfig/DravelManager.h"
#include "sdk/tracking/AnalyticsStorageHelper.h"

#include <algorithm>

namespace Corvel::Sdk {

namespace {

constexpr std::string_view NoWaterfall = "no_waterfall";

std::optional<BackupInterstitialConfig> RemoteConfig() {
    return DravelManager::GetItemOrDefault<BackupInterstitialConfig>();
}

} // namespace

BackupAdsManager& BackupAdsManager::Instance() {
    // The slot is empty at first and after a shutdown, so the manager is built again with a fresh
    // remote configuration on the next call. The shutdown hook is registered once per manager
    // built.
    auto& instance = Engine::UntilShutdown<std::unique_ptr<BackupAdsManager>>();
    if (!instance) {
        instance = std::make_unique<BackupAdsManager>(RemoteConfig());
        Engine::AtShutdown([] { _initialized = false; });
    }
    // The flag is static and set here, not in the constructor, so a manager constructed directly
    // reports Unknown from IsBackupAdAvailable until Instance has been called.
    _initialized = true;
    return *instance;
}

BackupAdsManager::BackupAdsManager(std::optional<BackupInterstitialConfig> config)
    : _currentConfig(std::move(config)) {}

bool BackupAdsManager::CanShowBackupInterstitial(bool /*showLogs*/) {
    return Instance().CanShow();
}

bool BackupAdsManager::CanShowBackupRewardedVideo(bool /*showLogs*/) {
    return Instance().CanShow();
}

void BackupAdsManager::ShowCrossPromoInterstitial(const Completion& onComplete) {
    Instance().Show(/*isRewarded=*/false, onComplete);
}

void BackupAdsManager::ShowCrossPromoRewardedVideo(const Completion& onComplete) {
    Instance().Show(/*isRewarded=*/true, onComplete);
}

// Restricted means that consent was recorded, was not explicitly given for ads, and enforcement is
// on. Before Initialize there is no record and the answer is false.
bool BackupAdsManager::IsRestrictedPrivacy() const {
    return _gdprConsent && !_gdprConsent->ExplicitConsentGivenForAds && _gdprConsent->IsAdsEnforcement;
}

// Restricted privacy switches backup ads on even when the remote switch is off.
// ShouldShowWithoutInternet follows the same pattern.
bool BackupAdsManager::IsEnabled() const {
    return IsRestrictedPrivacy() || (_currentConfig && _currentConfig->enabled);
}

bool BackupAdsManager::ShouldShowWithoutInternet() const {
    return IsRestrictedPrivacy() || (_currentConfig && _currentConfig->enabledIfNoConnection);
}

std::string BackupAdsManager::LatestWaterfallId() {
    return Preferences::GetString(K_PREFS_LATEST_WATERFALL_ID);
}

void BackupAdsManager::SetLatestWaterfallId(std::string_view id) {
    Preferences::SetString(K_PREFS_LATEST_WATERFALL_ID, id);
    Preferences::SaveInBackground();
}

// The consent has to be stored first, because IsEnabled, the request parameters and each ad made
// later read it through IsRestrictedPrivacy.
void BackupAdsManager::Initialize(const GdprConsent& consent) {
    _gdprConsent = consent;
    if (!IsEnabled()) {
        // A disabled feature also drops what earlier runs left in the cache.
        ZephrinCache::ClearCache();
        return;
    }
    // Emptied before the request, so that assets of an earlier waterfall do not mix with those the
    // answer brings.
    currentAssets.clear();
    const auto parameters = ZephrinAPI::CreateDefaultGameInfoParameters(
        std::string(BACKUP_FS_FORMAT), {}, std::string(NoWaterfall), IsRestrictedPrivacy());
    ZephrinAPI::GetGameInfo(
        parameters, [this](const ZephrinRequestInfo& info) { OnGameInfoReceived(info); },
        [this](const ZephrinRequestInfo& info) { OnGameInfoError(info); })
        .Forget();
}

// Handles a successful request, which may still carry an empty waterfall. The init event is raised
// in both cases and does not wait for the downloads started here.
void BackupAdsManager::OnGameInfoReceived(const ZephrinRequestInfo& info) {
    zephrinWaterfall = info.waterfall;
    if (zephrinWaterfall.promote_assets.empty()) {
        _wasDownloaded = BackupAdsState::NoAds;
    } else {
        // The waterfall is saved before its id is remembered, because LoadWaterfallFromCache looks
        // it up by that id.
        ZephrinCache::SaveWaterfall(zephrinWaterfall);
        SetLatestWaterfallId(zephrinWaterfall.id);
        // Stays NotInitialized until the first video arrives and AddAssetToWaterfall moves the
        // state on.
        _wasDownloaded = BackupAdsState::NotInitialized;
        ZephrinDownloader::DownloadWaterfall(
            zephrinWaterfall,
            [this](const std::optional<ZephrinPromotedAsset>& asset) {
                AddAssetToWaterfall(asset);
                UpdateRewardedAvailability();
            },
            /*overrideCache=*/true);
    }
    // The status travels as text and is turned back into a number here, "200" becoming 200.
    BackupAdsAnalytics::TriggerZephrinInitFinished({.HttpResponse = std::atoi(info.httpResponse.c_str()),
                                                    .DownloadTime = info.downloadTime,
                                                    .GamesPromoted = info.gamesPromoted,
                                                    .HasTimeout = info.hasTimeout,
                                                    .StrategyId = zephrinWaterfall.strategy_id});
}

void BackupAdsManager::OnGameInfoError(const ZephrinRequestInfo& /*info*/) {
    LoadWaterfallFromCache();
}

// Rebuilds the playable list from the last saved waterfall. It appends to currentAssets without
// clearing it, and ends in NoAds if the list is still empty.
void BackupAdsManager::LoadWaterfallFromCache() {
    _wasDownloaded = BackupAdsState::NotInitialized;
    if (const auto cached = ZephrinCache::GetWaterfall(LatestWaterfallId())) {
        zephrinWaterfall = *cached;
        for (int index = 0; index < std::ssize(zephrinWaterfall.promote_assets); ++index) {
            const std::string& id = zephrinWaterfall.promote_assets[index].id;
            // A video that could not be fetched leaves its asset out, as it should.
            if (!ZephrinCache::IsCached(id)) {
                continue;
            }
            std::optional<ZephrinPromotedAsset> asset = ZephrinCache::GetAsset(id);
            if (asset) {
                // The position in the saved waterfall decides the order, whatever index the
                // asset's own record holds. With three entries and the second not cached, the two
                // kept assets get 0 and 2, and the gap does no harm to sorting.
                asset->videoIndex = index;
            }
            AddAssetToWaterfall(asset);
        }
    }
    if (currentAssets.empty()) {
        Log::Warning("[BackupAdsManager] No video available in waterfall.");
        _wasDownloaded = BackupAdsState::NoAds;
    } else {
        _wasDownloaded = BackupAdsState::WaitingInternetReachability;
    }
    UpdateRewardedAvailability();
}

void BackupAdsManager::AddAssetToWaterfall(const std::optional<ZephrinPromotedAsset>& asset) {
    if (!asset) {
        Log::Error("[BackupAdsManager] Promoted asset object null");
        return;
    }
    currentAssets.push_back(*asset);
    _wasDownloaded = BackupAdsState::WaitingInternetReachability;
}

// A query without side effects, unlike CanShow. WaitingInternetReachability here means that assets
// are loaded, not that the device is offline; with an empty list the load state is returned.
BackupAdsState BackupAdsManager::IsBackupAdAvailable() const {
    if (!_initialized) {
        return BackupAdsState::Unknown;
    }
    if (!IsEnabled()) {
        return BackupAdsState::NoAds;
    }
    return currentAssets.empty() ? _wasDownloaded : BackupAdsState::WaitingInternetReachability;
}

// Checks in order of priority and records the reason for a refusal in _backupAdsState, which
// LastShowCheck returns. Being offline is tested before the playing and empty cases, so it hides
// them.
bool BackupAdsManager::CanShow() {
    if (!_initialized || !_currentConfig) {
        _backupAdsState = BackupAdsState::NotInitialized;
        return false;
    }
    if (!IsEnabled()) {
        _backupAdsState = BackupAdsState::Disabled;
        return false;
    }
    if (!Reachability::IsOnline() && !ShouldShowWithoutInternet()) {
        _backupAdsState = BackupAdsState::WaitingInternetReachability;
        return false;
    }
    if (currentAdInfo) {
        _wasDownloaded = _backupAdsState = BackupAdsState::Playing;
        return false;
    }
    if (!currentAssets.empty()) {
        return true;
    }
    _backupAdsState = BackupAdsState::NoAds;
    return false;
}

std::optional<BackupAdsInfo> BackupAdsManager::GetNextAsset(bool isRewarded) {
    if (currentAssets.empty()) {
        LoadWaterfallFromCache();
    }
    if (currentAssets.empty()) {
        Log::Warning("[BackupAdsManager] No video available in waterfall.");
        return std::nullopt;
    }
    // Downloads finish in no fixed order, so the list is sorted before picking. Assets that
    // arrived as 2, 0, 1 become 0, 1, 2, and the one with index 0 plays first unless randomizing
    // is on.
    std::ranges::stable_sort(currentAssets, {}, &ZephrinPromotedAsset::videoIndex);
    const bool randomize = _currentConfig && _currentConfig->randomizeWaterfall;
    const int index = randomize ? Random::Cosmetic().Range(0, static_cast<int>(currentAssets.size())) : 0;
    BackupAdsInfo info(currentAssets[index], isRewarded ? BackupAdType::BackupRV : BackupAdType::BackupFS,
                       IsRestrictedPrivacy());
    lastDisplayedAdInfo = info;
    // The info holds its own copies, so the asset can leave the list. Removing it keeps it from
    // repeating until the list is refilled.
    currentAssets.erase(currentAssets.begin() + index);
    if (currentAssets.empty()) {
        // The cached waterfall fills the list again, so that the ads go round.
        LoadWaterfallFromCache();
    }
    return info;
}

// Starts an ad or calls onComplete(false) at once when none can play, before any banner, counter
// or event is touched.
void BackupAdsManager::Show(bool isRewarded, const Completion& onComplete) {
    std::optional<BackupAdsInfo> info;
    if (CanShow()) {
        info = isRewarded ? GetNextRewardedVideo() : GetNextInterstitial();
    }
    if (!info) {
        onComplete(false);
        return;
    }
    // Set before the canvas starts, since CanShow and OnClicked treat it as the sign of a playing
    // ad.
    currentAdInfo = info;
    Banner& banner = AdsManager::GetBanner();
    // Remembered so that OnClose brings the banner back only if this ad hid it.
    _wasBannerShown = banner.IsShowing();
    if (_wasBannerShown) {
        QuorvinTallix::HideBanner();
    }
    // OnComplete passes false for an interstitial, and this wrapper turns it into true for the
    // caller. A rewarded ad's result goes through unchanged.
    _completeCallback = isRewarded ? onComplete : Completion([onComplete](bool) { onComplete(true); });

    const AnalyticsCounter counter =
        isRewarded ? AnalyticsCounter::BackupRewardedVideosShown : AnalyticsCounter::BackupInterstitialsShown;
    // The counter goes up before the refresh, so the reported count includes this ad: after four
    // earlier ones the event says 5.
    AnalyticsStorageHelper::Increment(counter);
    currentAdInfo->RefreshAnalyticsCounterInfo();
    BackupAdsAnalytics::TriggerInterstitialShown(currentAdInfo->_currentAnalyticsInfo);
    if (!currentAdInfo->_restrictedPrivacy) {
        BackupAdsAdjustTracking::TriggerImpression(currentAdInfo->_currentAnalyticsInfo);
    }
    BackupAdsCanvas::Instance().PlayAd(
        *currentAdInfo,
        isRewarded ? DELAY_BEFORE_SHOWING_CLOSE_BUTTON_REWARDED : DELAY_BEFORE_SHOWING_CLOSE_BUTTON_INTERSTITIAL,
        [this, isRewarded](bool result) { OnComplete(isRewarded, result); },
        [this, isRewarded] { OnClose(isRewarded); }, [this] { OnClicked(); });
}

void BackupAdsManager::OnComplete(bool isRewarded, bool result) {
    if (!isRewarded) {
        AdsManager::Conditions().InterstitialDisplayed(true);
    }
    // The callback is taken out before it runs, so a second completion of the same ad finds
    // nothing to call and cannot grant a reward twice.
    if (const Completion callback = std::exchange(_completeCallback, {})) {
        callback(isRewarded ? result : false);
    }
}

void BackupAdsManager::OnClose(bool isRewarded) {
    // Cleared first, because UpdateRewardedAvailability below may lead back to CanShow, which
    // would still answer Playing.
    currentAdInfo.reset();
    if (_wasBannerShown) {
        QuorvinTallix::ShowBanner();
    }
    if (isRewarded) {
        UpdateRewardedAvailability();
    }
}

// May run several times for one ad, and each click is reported again. Restricted privacy leaves
// out the click ping, while the store page is opened either way.
void BackupAdsManager::OnClicked() {
    if (!currentAdInfo) {
        return;
    }
    currentAdInfo->RefreshAnalyticsCounterInfo();
    BackupAdsAnalytics::TriggerInterstitialClicked(currentAdInfo->_currentAnalyticsInfo);
    if (!currentAdInfo->_restrictedPrivacy) {
        BackupAdsAdjustTracking::TriggerClick(currentAdInfo->_currentAnalyticsInfo);
    }
    BackupAdsAdjustTracking::TriggerRedirection(currentAdInfo->_currentAnalyticsInfo);
}

void BackupAdsManager::UpdateRewardedAvailability() {
    // Videos can arrive before the mediation is ready, and then there is no rewarded video to
    // notify yet.
    if (AdsManager::IsInitialized()) {
        AdsManager::GetRewardedVideo().UpdateAvailability();
    }
}

} // namespace Corvel::Sdk
