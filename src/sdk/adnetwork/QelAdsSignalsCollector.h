#pragma once

#include "engine/data/Fields.h"
#include "engine/data/Json.h"
#include "sdk/tracking/AdAnalyticsInfo.h"

#include <vector>

namespace Corvel::Sdk::Qel {

/// One ad, from its loading to its close.
struct QelAdData {
    std::string Id;
    std::string Placement;
    std::string AdNetwork;
    std::optional<double> Cpm;
    std::string CreativeId;
    std::string ReviewCreativeId;
    bool IsShown = false;
    std::optional<bool> IsClicked;
    /// In seconds.
    std::optional<int> Duration;
    std::optional<bool> IsSkipped;
    std::string Date;

    CORVEL_FIELDS(Id, Placement, AdNetwork, Cpm, CreativeId, ReviewCreativeId, IsShown, IsClicked, Duration, IsSkipped,
                  Date)

    /// Takes what is still unknown, and the date and whether it was shown.
    void Update(const QelAdData& newer);
    Json ToDictionary() const;
};

struct QelAdsAmount {
    double FsAmount = 0;
    double RvAmount = 0;

    CORVEL_FIELDS(FsAmount, RvAmount)
};

enum class QelPlacement { fs, rv };

/// The publisher signals that concern ads: what was loaded, seen, clicked and earned, with a short history that lasts
/// between runs.
class QelAdsSignalsCollector {
public:
    QelAdsSignalsCollector();

    void UpdateLoadRequestInfo(QelPlacement placement, const AdAnalyticsInfo& info);
    void UpdateAdLoadedInfo(QelPlacement placement, const AdAnalyticsInfo& info);
    void UpdateAdShownInfo(QelPlacement placement);
    void UpdateAdClickInfo(QelPlacement placement);
    void UpdateAdCloseInfo(QelPlacement placement, const AdAnalyticsInfo& info);
    void UpdateAdReviewInfo(QelPlacement placement, const AdReviewAnalyticsInfo& info);
    void UpdateAdImpressionInfo(const ImpressionAnalyticsInfo& info);

    void AppendTo(Json& signals) const;

private:
    struct Tally {
        std::string_view ClickCountKey;
        int LoadIndex = 1;
        int ClickCount = 0;
        bool IsClicked = false;
        double LastCpm = 0;
        double SessionRevenue = 0;
        std::string ImpressionId;
        std::string ReviewCreativeId;
    };

    Tally& TallyOf(QelPlacement placement) { return placement == QelPlacement::fs ? _fs : _rv; }
    void Remember(const QelAdData& ad);

    Tally _fs{.ClickCountKey = "fs_click_count_key"};
    Tally _rv{.ClickCountKey = "rv_click_count_key"};
    int _loadRequestCount = 0;
    std::string _currentAdId;
    bool _isRvSkipped = false;
    QelAdsAmount _totalRevenue;
    std::vector<QelAdData> _firstSessionAds;
    std::vector<QelAdData> _activeSessionAds;
    std::vector<QelAdData> _prevSessionAds;
};

} // namespace Corvel::Sdk::Qel
