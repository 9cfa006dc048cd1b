#pragma once

#include <functional>

namespace Corvel::Sdk {

/// Plays a video of another of the publisher's games when the mediation has no ad.
// TODO(sdk/backupads): the waterfall, its cache and its player; until then there is never one to show
class BackupAdsManager {
public:
    static bool CanShowBackupInterstitial(bool /*showLogs*/) { return false; }
    static bool CanShowBackupRewardedVideo(bool /*showLogs*/) { return false; }
    static void ShowCrossPromoInterstitial(const std::function<void(bool)>& onComplete) { onComplete(false); }
    static void ShowCrossPromoRewardedVideo(const std::function<void(bool)>& onComplete) { onComplete(false); }
};

} // namespace Corvel::Sdk
