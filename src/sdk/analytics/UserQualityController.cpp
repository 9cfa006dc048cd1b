/*
 * Follows a new player's sessions, play time, ad impressions and purchases, and sends an analytics
 * event for each threshold that is reached. Initialization reads the served parameters and
 * subscribes to play time; after that, every measure passes its running total and its own table to
 * `TrySendEvents`. The four measures share one saved record of sent tiers, so a tier reached by
 * sessions is not sent again for purchases. Tracking ends for good in `ForceDisableTracking`,
 * either when the last tracked day has passed or when that day's top tier has been sent.
 */
#include "sdk/analytics/UserQualityController.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/time/ITimeController.h"
#include "engine/data/FormatText.h"
#include "engine/data/JsonSerializer.h"
#include "features/FeatureManager.h"
#include "meta/home/statistics/PlaytimeController.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/analytics/AnalyticsHelper.h"
#include "sdk/analytics/AttributionTokens.h"
#include "sdk/analytics/UserQualityConfig.h"
#include "sdk/tracking/AnalyticsUserIdHelper.h"

namespace Corvel {

namespace {

constexpr std::string_view DayTierSentKey = "UserQuality.DayTierSent";
// One below the first tier, so a day without a record starts its search at tier 0.
constexpr int NoTier = -1;

} // namespace

UserQualityParameters UserQualityParameters::Parse(std::string_view text) {
    const Json json = Json::Parse(text);
    // A key that is present replaces its whole field, so rows left out of a served table don't
    // fall back to the defaults. Rows pair with `TrackDays` by position, which matters when "C" is
    // served without new tables.
    const auto read = [&json]<class T>(std::string_view key, T& field) {
        if (json.Contains(key)) {
            field = JsonSerializer::FromJson<T>(json[key]);
        }
    };
    UserQualityParameters parameters;
    read("A", parameters.DayEventFormats);
    read("B", parameters.AdjustDayEventFormats);
    read("C", parameters.TrackDays);
    read("D", parameters.SessionCountDaysQualityTiers);
    read("E", parameters.PlaytimeDaysQualityTiers);
    read("F", parameters.AdImpressionsDaysQualityTiers);
    read("G", parameters.PurchaseCountDaysQualityTiers);
    return parameters;
}

// Either flag makes `HasEnded` true, so the next launch stops early in `OnServiceInitialize`.
void UserQualityDataModel::End(bool isAllAnalyticsSent) {
    SetBool("DisableAnalytics", true);
    SetBool("IsAllAnalyticsSent", isAllAnalyticsSent);
}

int UserQualityDataModel::Increment(std::string_view key) {
    SetInt(key, GetInt(key) + 1);
    return GetInt(key);
}

UserQualityDataModel::DayTiers UserQualityDataModel::DayTierSent() const {
    return JsonSerializer::TryDeserialize<DayTiers>(GetString(DayTierSentKey, "{}")).value_or(DayTiers());
}

void UserQualityDataModel::SetDayTierSent(const DayTiers& tiers) {
    SetString(DayTierSentKey, JsonSerializer::Serialize(tiers));
}

void UserQualityController::OnServiceInitialize() {
    const auto& feature = FeatureManager::Configuration().UserQuality;
    if (!feature.IsEnabled() || _data.HasEnded()) {
        return;
    }
    try {
        _parameters = UserQualityParameters::Parse(feature.Config().ParametersJson);
    } catch (const JsonError& error) {
        VandorLogger::LogException(error);
        return;
    }
    // Without tracked days the service stays inactive, which also keeps `TrySendEvents` from
    // calling `back()` on an empty list.
    _isActive = !_parameters.TrackDays.empty();
    // Subscribing comes before the session check because that check can end tracking, and the
    // unsubscription then has to find this subscription.
    ServiceController::Get<PlaytimeController>()->PlaytimeUpdated.Subscribe(this,
                                                                            &UserQualityController::OnPlaytimeUpdated);
    TrySendEvents(static_cast<float>(AnalyticsHelper::GetSessionCount()), _parameters.SessionCountDaysQualityTiers);
}

void UserQualityController::IncreaseAdImpressions() {
    if (_isActive) {
        TrySendEvents(static_cast<float>(_data.CountAdImpression()), _parameters.AdImpressionsDaysQualityTiers);
    }
}

void UserQualityController::IncreasePurchaseCount() {
    if (_isActive) {
        TrySendEvents(static_cast<float>(_data.CountPurchase()), _parameters.PurchaseCountDaysQualityTiers);
    }
}

void UserQualityController::OnPlaytimeUpdated(std::int64_t playtime) {
    TrySendEvents(static_cast<float>(playtime), _parameters.PlaytimeDaysQualityTiers);
}

void UserQualityController::TrySendEvents(float value, const UserQualityParameters::Tiers& tiers) {
    const auto firstLaunch = AnalyticsHelper::GetFirstAppLaunchDate();
    if (!_isActive || !firstLaunch) {
        return;
    }
    const double elapsedDays = (ITimeController::UtcNowOrDevice() - firstLaunch->ToUniversalTime()).TotalDays();
    const std::vector<int>& days = _parameters.TrackDays;
    // The last entry closes the whole period, so `TrackDays` has to be in ascending order. The
    // defaults stop tracking 4 days after the first launch.
    if (elapsedDays >= days.back()) {
        ForceDisableTracking(false);
        return;
    }
    UserQualityDataModel::DayTiers sent = _data.DayTierSent();
    // Every row whose day hasn't passed is checked, not just the nearest. With the default session
    // table and nothing sent yet, 12 sessions after 1.5 days skip the row for day 1, send tiers 0
    // and 1 for day 2 (8 and 12) and tier 0 for day 4 (10).
    for (std::size_t row = 0; row < std::min(days.size(), tiers.size()); ++row) {
        int& sentTier = sent.try_emplace(days[row], NoTier).first->second;
        const auto tierCount = static_cast<int>(std::min(tiers[row].size(), _parameters.DayEventFormats.size()));
        for (int tier = std::max(sentTier + 1, 0); tier < tierCount && elapsedDays < days[row]; ++tier) {
            // A threshold of 0 or less switches its tier off. An unmet tier doesn't stop the loop,
            // so a higher one can still be sent, and the lower one is then passed over for that
            // day.
            if (const float threshold = tiers[row][tier]; threshold > 0.f && value >= threshold) {
                SendTier(days[row], tier);
                sentTier = tier;
            }
        }
    }
    _data.SetDayTierSent(sent);
    if (sent.contains(days.back()) && sent.at(days.back()) + 1 >= std::ssize(_parameters.DayEventFormats)) {
        ForceDisableTracking(true);
    }
}

void UserQualityController::SendTier(int day, std::size_t tier) const {
    using enum Sdk::AnalyticsProvider;
    // Event names count days from 0: the row for day 4 gives "d3okUser" at tier 0.
    const std::string name = FormatText(_parameters.DayEventFormats[tier], day - 1);
    const Sdk::EventProperties properties{{"user_quorvin_id", Sdk::AnalyticsUserIdHelper::GetUserId()}};
    Sdk::QuorvinTallix::TrackCustomEvent(name, properties, {}, {FirebaseAnalytics, QuorvinAnalytics}, properties);

    const auto& served = _parameters.AdjustDayEventFormats;
    // A served token wins over the built-in one. With neither, Adjust gets no event.
    if (const auto token = served.contains(name) ? served.at(name) : AttributionTokens::Find(name)) {
        Sdk::QuorvinTallix::TrackCustomEvent(*token, properties, {}, {Adjust}, properties);
    }
}

void UserQualityController::ForceDisableTracking(bool isAllAnalyticsSent) {
    _isActive = false;
    _data.End(isAllAnalyticsSent);
    if (const auto playtime = ServiceController::TryGet<PlaytimeController>()) {
        playtime->PlaytimeUpdated.UnsubscribeAll(this);
    }
}

} // namespace Corvel
