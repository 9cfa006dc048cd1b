/*
 * Turns ad events into the ad part of the publisher signals. The Update methods change the tally
 * of a placement, and loading and closing also pass a record to Remember, which merges it by ID
 * into this run's list and the list of first ads and stores both. The close reads the click,
 * review ID and revenue that earlier calls left in the tally, so those have to be reported before
 * it. AppendTo only reads the result.
 */
#include "sdk/adnetwork/QelAdsSignalsCollector.h"

#include "engine/data/Enum.h"
#include "sdk/adnetwork/QelSignalsHelper.h"
#include "sdk/tracking/AnalyticsStorageHelper.h"

namespace Corvel::Sdk::Qel {

namespace {

// The limit of both stored lists: the active one drops its oldest entry, while the list of first
// ads turns later ones away.
constexpr std::size_t SessionCapacity = 20;
constexpr int MillisecondsPerSecond = 1000;
constexpr std::string_view FirstAdsKey = "first_ad_sessions_key";
constexpr std::string_view LatestAdsKey = "prev_ad_session_key";
constexpr std::string_view TotalRevenueKey = "total_ads_revenue_key";

using AdList = std::vector<QelAdData>;

// Cpm, IsClicked, Duration and IsSkipped stay unset here, which marks them as unknown so that a
// later merge can fill them.
QelAdData RecordOf(QelPlacement placement, const AdAnalyticsInfo& info) {
    return {.Id = info.ImpressionId,
            .Placement = std::string(Enum::Name(placement)),
            .AdNetwork = info.AdNetworkName,
            .CreativeId = info.Creative,
            .Date = QelSignalsHelper::DateText(DateTime::UtcNow())};
}

// An ad whose ID is already listed is completed in place and keeps its position; a new one goes to
// the end. A close with the ID of an earlier load therefore adds no second entry.
void Merge(AdList& ads, const QelAdData& ad) {
    if (const auto known = std::ranges::find(ads, ad.Id, &QelAdData::Id); known != ads.end()) {
        known->Update(ad);
    } else {
        ads.push_back(ad);
    }
}

Json Describe(const AdList& ads) {
    Json list = Json::MakeArray();
    for (const QelAdData& ad : ads) {
        list.Add(ad.ToDictionary());
    }
    return list;
}

Json ByPlacement(const Json& fs, const Json& rv) {
    return Json::MakeObject({{"fs", fs}, {"rv", rv}});
}

// Keeps unset apart from false: an empty flag stays empty, while false becomes 0.
std::optional<int> AsNumber(std::optional<bool> flag) {
    return flag ? std::optional(*flag ? 1 : 0) : std::nullopt;
}

} // namespace

void QelAdData::Update(const QelAdData& newer) {
    // Member pointers put the three texts under one rule: a text that is not empty is kept.
    for (const auto text : {&QelAdData::AdNetwork, &QelAdData::CreativeId, &QelAdData::ReviewCreativeId}) {
        if ((this->*text).empty()) {
            this->*text = newer.*text;
        }
    }
    // The first known value wins: a Cpm of 2.5 from loading stays when the close brings 3.0, and
    // an unset one takes the 3.0. The test is for presence, so a known 0 or false is kept as well.
    Cpm = Cpm ? Cpm : newer.Cpm;
    IsClicked = IsClicked ? IsClicked : newer.IsClicked;
    Duration = Duration ? Duration : newer.Duration;
    IsSkipped = IsSkipped ? IsSkipped : newer.IsSkipped;
    Date = newer.Date;
    IsShown = newer.IsShown;
}

// The Id serves only for merging and is not part of the description.
Json QelAdData::ToDictionary() const {
    Json ad = Json::MakeObject({{"placement", Placement}});
    QelSignalsHelper::AddIfSet(ad, "crea_id", CreativeId);
    QelSignalsHelper::AddIfSet(ad, "review_crea_id", ReviewCreativeId);
    QelSignalsHelper::AddIfSet(ad, "ad_network", AdNetwork);
    QelSignalsHelper::AddIfSet(ad, "cpm", Cpm);
    QelSignalsHelper::AddIfSet(ad, "date", Date);
    QelSignalsHelper::AddIfSet(ad, "duration", Duration);
    QelSignalsHelper::AddIfSet(ad, "is_shown", AsNumber(IsShown));
    QelSignalsHelper::AddIfSet(ad, "is_clicked", AsNumber(IsClicked));
    QelSignalsHelper::AddIfSet(ad, "is_skipped", AsNumber(IsSkipped));
    return ad;
}

// The list stored by the last run is read into _prevSessionAds here, before the first Remember of
// this run overwrites the same key. _activeSessionAds starts empty.
QelAdsSignalsCollector::QelAdsSignalsCollector()
    : _totalRevenue(QelSignalsHelper::Load<QelAdsAmount>(TotalRevenueKey)),
      _firstSessionAds(QelSignalsHelper::Load<AdList>(FirstAdsKey)),
      _prevSessionAds(QelSignalsHelper::Load<AdList>(LatestAdsKey)) {
    // Click counts go on from the stored numbers, whereas load indexes and session revenue start
    // afresh in each run.
    _fs.ClickCount = Preferences::GetInt(_fs.ClickCountKey);
    _rv.ClickCount = Preferences::GetInt(_rv.ClickCountKey);
}

void QelAdsSignalsCollector::UpdateLoadRequestInfo(QelPlacement placement, const AdAnalyticsInfo& info) {
    ++_loadRequestCount;
    _currentAdId = info.ImpressionId;
    TallyOf(placement).ImpressionId = info.ImpressionId;
}

void QelAdsSignalsCollector::UpdateAdLoadedInfo(QelPlacement placement, const AdAnalyticsInfo& info) {
    QelAdData ad = RecordOf(placement, info);
    ad.Cpm = placement == QelPlacement::fs ? info.InterstitialCpm : info.RewardedVideoCpm;
    // The index starts at 1, so the signals sent after the first load carry 2.
    ++TallyOf(placement).LoadIndex;
    Remember(ad);
}

void QelAdsSignalsCollector::UpdateAdShownInfo(QelPlacement placement) {
    // Clears what the last showing left, so that its click and review ID are not credited to the
    // next ad of this placement.
    TallyOf(placement).IsClicked = false;
    TallyOf(placement).ReviewCreativeId.clear();
    if (placement == QelPlacement::rv) {
        _isRvSkipped = false;
    }
}

void QelAdsSignalsCollector::UpdateAdClickInfo(QelPlacement placement) {
    TallyOf(placement).IsClicked = true;
    ++TallyOf(placement).ClickCount;
}

void QelAdsSignalsCollector::UpdateAdCloseInfo(QelPlacement placement, const AdAnalyticsInfo& info) {
    const bool isRewarded = placement == QelPlacement::rv;
    Tally& tally = TallyOf(placement);
    _isRvSkipped = !info.AdReward.value_or(false);

    QelAdData ad = RecordOf(placement, info);
    ad.IsShown = true;
    // Whole seconds, with the rest cut off: 15900 ms gives 15.
    ad.Duration = info.AdDuration / MillisecondsPerSecond;
    // For fs this is a known false, not an unset value.
    ad.IsSkipped = isRewarded && _isRvSkipped;
    ad.IsClicked = tally.IsClicked;
    ad.Cpm = tally.LastCpm;
    ad.ReviewCreativeId = tally.ReviewCreativeId;
    Remember(ad);

    // The sums take LastCpm, the latest revenue reported for the placement, and not the Cpm kept
    // in the merged record.
    tally.SessionRevenue += tally.LastCpm;
    (isRewarded ? _totalRevenue.RvAmount : _totalRevenue.FsAmount) += tally.LastCpm;
    QelSignalsHelper::Store(TotalRevenueKey, _totalRevenue);
    // The click count is written here, once per close, and not at every click.
    Preferences::SetInt(tally.ClickCountKey, tally.ClickCount);
}

void QelAdsSignalsCollector::UpdateAdReviewInfo(QelPlacement placement, const AdReviewAnalyticsInfo& info) {
    TallyOf(placement).ReviewCreativeId = info.AdReviewCreativeId;
}

void QelAdsSignalsCollector::UpdateAdImpressionInfo(const ImpressionAnalyticsInfo& info) {
    if (info.Format == AdFormat::Interstitial) {
        // An event without revenue leaves the last value in place.
        _fs.LastCpm = info.Revenue.value_or(_fs.LastCpm);
    } else if (info.Format == AdFormat::RewardedVideo) {
        _rv.LastCpm = info.Revenue.value_or(_rv.LastCpm);
    }
}

void QelAdsSignalsCollector::Remember(const QelAdData& ad) {
    Merge(_activeSessionAds, ad);
    // Merge adds at most one entry, so removing one is enough to get back to the capacity.
    if (_activeSessionAds.size() > SessionCapacity) {
        _activeSessionAds.erase(_activeSessionAds.begin());
    }
    QelSignalsHelper::Store(LatestAdsKey, _activeSessionAds);

    Merge(_firstSessionAds, ad);
    // New ads go to the end, so with 20 entries in the list a 21st is cut off again, while an ad
    // already listed can still be updated.
    _firstSessionAds.resize(std::min(_firstSessionAds.size(), SessionCapacity));
    QelSignalsHelper::Store(FirstAdsKey, _firstSessionAds);
}

void QelAdsSignalsCollector::AppendTo(Json& signals) const {
    signals.Set("fs_load_index", _fs.LoadIndex);
    signals.Set("rv_load_index", _rv.LoadIndex);
    signals.Set("fs_count_since_install", AnalyticsStorageHelper::Get(AnalyticsCounter::InterstitialsShown));
    signals.Set("rv_count_since_install", AnalyticsStorageHelper::Get(AnalyticsCounter::RewardedVideosShown));
    signals.Set("fs_click_count_since_install", _fs.ClickCount);
    signals.Set("rv_click_count_since_install", _rv.ClickCount);
    signals.Set("rev_gen", ByPlacement(_fs.SessionRevenue, _rv.SessionRevenue));
    signals.Set("rev_gen_since_install", ByPlacement(_totalRevenue.FsAmount, _totalRevenue.RvAmount));
    QelSignalsHelper::AddIfSet(signals, "zot_impression_id", _currentAdId);
    QelSignalsHelper::AddIfSet(signals, "zot_fs_impression_id", _fs.ImpressionId);
    QelSignalsHelper::AddIfSet(signals, "zot_rv_impression_id", _rv.ImpressionId);
    signals.Set("count_req", _loadRequestCount);
    // Showing an ad resets its flag, so this tells whether the latest ad shown in each placement
    // was clicked.
    signals.Set("has_last_click", ByPlacement(_fs.IsClicked ? 1 : 0, _rv.IsClicked ? 1 : 0));
    signals.Set("last_x_session_desc", Describe(_activeSessionAds));
    signals.Set("prev_x_session_desc", Describe(_prevSessionAds));
    signals.Set("first_x_session_desc", Describe(_firstSessionAds));
    signals.Set("has_skip_prior_rv", _isRvSkipped ? 1 : 0);
}

} // namespace Corvel::Sdk::Qel
