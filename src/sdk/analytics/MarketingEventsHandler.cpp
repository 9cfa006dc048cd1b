/*
 * Adds up a player's time in saved data and reports it with the session count once one and two
 * days have passed since the first launch. Initialization runs the first check, which also decides
 * whether OnUpdate counts at all; with the feature disabled, counting stays off.
 */
#include "sdk/analytics/MarketingEventsHandler.h"

#include "core/time/ITimeController.h"
#include "engine/runtime/Time.h"
#include "features/FeatureManager.h"
#include "sdk/analytics/AnalyticsHelper.h"
#include "sdk/analytics/MarketingAnalyticsConfig.h"
#include "sdk/analytics/TrackingHelper.h"

namespace Corvel {

namespace {

constexpr int CountingStepSeconds = 5;
constexpr int SecondsPerMinute = 60;
constexpr std::string_view FirstLaunchDateKey = "FirstLaunchDate";
constexpr std::string_view LastPlayTimeInSecondsKey = "LastPlayTimeInSeconds";

} // namespace

DateTime MarketingDataModel::FirstLaunchDate(DateTime now) {
    if (const auto stored = DateTime::TryParse(GetString(FirstLaunchDateKey))) {
        return *stored;
    }
    SetString(FirstLaunchDateKey, now.ToString());
    return now;
}

void MarketingDataModel::AddPlayTime(int seconds) {
    // The seconds are kept as the source for the minutes, so no remainder is lost: 115 seconds is
    // 1 minute, and 5 more make it 2.
    const int total = GetInt(LastPlayTimeInSecondsKey) + seconds;
    SetInt(LastPlayTimeInSecondsKey, total);
    SetInt("LastPlayTime", total / SecondsPerMinute);
}

void MarketingEventsHandler::OnServiceInitialize() {
    if (FeatureManager::Configuration().MarketingAnalytics.IsEnabled()) {
        _lastUpdate = Time::Now();
        CheckConditions();
    }
}

void MarketingEventsHandler::OnUpdate() {
    // Each step adds exactly 5 seconds, however long the frame took, so a gap of 30 seconds counts
    // as 5.
    if (_isCounting && Time::Now() - _lastUpdate > CountingStepSeconds) {
        _lastUpdate = Time::Now();
        _dataModel.AddPlayTime(CountingStepSeconds);
        CheckConditions();
    }
}

void MarketingEventsHandler::CheckConditions() {
    const DateTime now = _time->UtcNow();
    const double days = (now - _dataModel.FirstLaunchDate(now)).TotalDays();
    if (days >= 1 && !_dataModel.D0EventSent()) {
        TrackingHelper::TrackD0PlayTime(_dataModel.PlayTimeInMinutes());
        TrackingHelper::TrackD0SessionCount(AnalyticsHelper::GetSessionCount());
        _dataModel.SetD0EventSent();
    }
    // Not an else branch: a player who returns after three days gets both reports in one pass.
    if (days >= 2 && !_dataModel.D1EventSent()) {
        TrackingHelper::TrackD1PlayTime(_dataModel.PlayTimeInMinutes());
        TrackingHelper::TrackD1SessionCount(AnalyticsHelper::GetSessionCount());
        _dataModel.SetD1EventSent();
    }
    // Counting ends for good once both saved flags are set.
    _isCounting = !_dataModel.D0EventSent() || !_dataModel.D1EventSent();
}

} // namespace Corvel
