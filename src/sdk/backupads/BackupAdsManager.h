#pragma once

#include "sdk/backupads/BackupAdsConfig.h"
#include "sdk/backupads/ZephrinRecords.h"
#include "sdk/privacy/GdprConsent.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Corvel::Sdk {

struct ZephrinRequestInfo;

/// Plays a video of another of the publisher's games when the mediation has no ad ready. It keeps a waterfall of
/// promoted games from the cross-promotion service, with their videos, in a cache that outlives the run.
class BackupAdsManager {
public:
    using Completion = std::function<void(bool)>;

    static constexpr std::string_view BACKUP_FS_FORMAT = "FS_APPINSTALL";
    static constexpr std::string_view K_PREFS_LATEST_WATERFALL_ID = "BackupFS_LatestWaterfallId";
    static constexpr float DELAY_BEFORE_SHOWING_CLOSE_BUTTON_INTERSTITIAL = 5.f;
    static constexpr float DELAY_BEFORE_SHOWING_CLOSE_BUTTON_REWARDED = 15.f;

    /// Made on first use, with the remote configuration of that moment.
    static BackupAdsManager& Instance();

    // What the interstitial and the rewarded video ask. `showLogs` changes nothing.
    static bool CanShowBackupInterstitial(bool showLogs);
    static bool CanShowBackupRewardedVideo(bool showLogs);
    /// The interstitial's completion is always true; the rewarded one's says whether it earned the reward.
    static void ShowCrossPromoInterstitial(const Completion& onComplete);
    static void ShowCrossPromoRewardedVideo(const Completion& onComplete);

    explicit BackupAdsManager(std::optional<BackupInterstitialConfig> config);

    void Initialize(const GdprConsent& consent);
    bool IsEnabled() const;
    bool IsRestrictedPrivacy() const;
    bool ShouldShowWithoutInternet() const;
    bool CanShow();
    BackupAdsState IsBackupAdAvailable() const;
    BackupAdsState LastShowCheck() const { return _backupAdsState; }
    BackupAdsState LoadState() const { return _wasDownloaded; }
    std::optional<BackupAdsInfo> GetNextInterstitial() { return GetNextAsset(/*isRewarded=*/false); }
    std::optional<BackupAdsInfo> GetNextRewardedVideo() { return GetNextAsset(/*isRewarded=*/true); }
    const std::vector<ZephrinPromotedAsset>& CurrentAssets() const { return currentAssets; }
    const std::optional<BackupAdsInfo>& LastDisplayedAdInfo() const { return lastDisplayedAdInfo; }

    static std::string LatestWaterfallId();
    static void SetLatestWaterfallId(std::string_view id);

private:
    void Show(bool isRewarded, const Completion& onComplete);
    void OnGameInfoReceived(const ZephrinRequestInfo& info);
    void OnGameInfoError(const ZephrinRequestInfo& info);
    void LoadWaterfallFromCache();
    void AddAssetToWaterfall(const std::optional<ZephrinPromotedAsset>& asset);
    std::optional<BackupAdsInfo> GetNextAsset(bool isRewarded);
    void OnComplete(bool isRewarded, bool result);
    void OnClose(bool isRewarded);
    void OnClicked();
    static void UpdateRewardedAvailability();

    static inline bool _initialized = false;
    std::optional<BackupInterstitialConfig> _currentConfig;
    bool _wasBannerShown = false;
    BackupAdsState _wasDownloaded = BackupAdsState::NotInitialized;
    std::vector<ZephrinPromotedAsset> currentAssets;
    ZephrinWaterfall zephrinWaterfall;
    std::optional<BackupAdsInfo> currentAdInfo;
    std::optional<BackupAdsInfo> lastDisplayedAdInfo;
    Completion _completeCallback;
    std::optional<GdprConsent> _gdprConsent;
    BackupAdsState _backupAdsState = BackupAdsState::Unknown;
};

} // namespace Corvel::Sdk
