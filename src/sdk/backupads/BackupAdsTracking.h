#pragma once

#include "sdk/backupads/ZephrinRecords.h"
#include "sdk/tracking/AdAnalyticsInfo.h"

#include <string>

namespace Corvel::Sdk {

/// Reports the backup ads to the SDK's analytics.
class BackupAdsAnalytics {
public:
    static void TriggerZephrinInitFinished(const CrossPromoInitAnalyticsInfo& info);
    static void TriggerInterstitialShown(const BackupAdsAnalyticsInfo& info);
    static void TriggerInterstitialClicked(const BackupAdsAnalyticsInfo& info);
};

/// Tells the attribution service of a backup ad, and opens the promoted game's store page.
class BackupAdsAdjustTracking {
public:
    enum class Purpose { Click, Impression, Redirection };

    /// The attribution service's own link, for an ad that came without one.
    static std::string FallbackUrl(const BackupAdsAnalyticsInfo& info, Purpose purpose);
    static void TriggerImpression(const BackupAdsAnalyticsInfo& info);
    static void TriggerClick(const BackupAdsAnalyticsInfo& info);
    static void TriggerRedirection(const BackupAdsAnalyticsInfo& info);
};

} // namespace Corvel::Sdk
