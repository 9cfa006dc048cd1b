/*
 * Gathers the game's part of the publisher signals from analytics events and stored counters. The
 * constructor restores what the last run saved and then subscribes; the handlers keep the fields
 * up to date. AppendTo joins them with session, storage and user values that it reads afresh on
 * each call.
 */
#include "sdk/adnetwork/QelAppSignalsCollector.h"

#include "engine/runtime/Application.h"
#include "sdk/adnetwork/QelSdk.h"
#include "sdk/adnetwork/QelSignalsHelper.h"
#include "sdk/core/utils/PlatformUtils.h"
#include "sdk/tracking/AnalyticsManager.h"
#include "sdk/tracking/AnalyticsSessionManager.h"
#include "sdk/tracking/AnalyticsStorageHelper.h"
#include "sdk/tracking/AnalyticsUserIdHelper.h"

namespace Corvel::Sdk::Qel {

namespace {

constexpr std::string_view SessionStartDateKey = "session_start_date_key";
constexpr std::string_view AttributionKey = "attribution_data_key";
constexpr int MillisecondsPerSecond = 1000;

} // namespace

// The previous start date is read in the initializer list, before the body overwrites the same key
// with this run's date. Members are initialised in the order of their declaration, so _startTime
// is already set by then.
QelAppSignalsCollector::QelAppSignalsCollector()
    : _previousSessionStartDate(Preferences::GetString(SessionStartDateKey)),
      _initialGameCount(AnalyticsStorageHelper::GetGameCount()),
      _attributionData(QelSignalsHelper::Load<QelAttributionData>(AttributionKey)) {
    Preferences::SetString(SessionStartDateKey, QelSignalsHelper::DateText(_startTime));

    AnalyticsEvents& events = AnalyticsManager::Events();
    events.OnGameFinishedEvent.Subscribe(this, [this](const GameFinishedParameters& game) {
        _gameWonCount += game.status ? 1 : 0;
        // Fractions of a second are lost with each game: two games of 1500 ms add up to 2, not 3.
        _playTime += game.gameDuration / MillisecondsPerSecond;
    });
    events.OnTrackPerformanceMetricsEvent.Subscribe(this, [this](const PerformanceMetricsAnalyticsInfo& metrics) {
        // Replaces the numbers instead of adding to them, so the signals carry the latest report.
        _badFrames = metrics.Frames.BadFrames;
        _terribleFrames = metrics.Frames.TerribleFrames;
    });
    events.OnAttributionChangedEvent.Subscribe(this, [this](const AttributionAnalyticsInfo& info) {
        // The values are matched to the fields by position, so the order here must follow the
        // declaration of QelAttributionData. Storing them at once lets the next run send them
        // before a new event arrives.
        _attributionData = {info.Network, info.Campaign, info.CostType, info.CostAmount, info.CostCurrency};
        QelSignalsHelper::Store(AttributionKey, _attributionData);
    });
}

void QelAppSignalsCollector::AppendTo(Json& signals) const {
    const SessionInfo& session = AnalyticsSessionManager::Instance().GetSessionInfo();
    const int gameCount = AnalyticsStorageHelper::GetGameCount();
    signals.Set("engine_version", Application::Version);
    signals.Set("qtallix_version", PlatformUtils::SdkVersion);
    signals.Set("plugin_version", QelSdk::PluginVersion);
    QelSignalsHelper::AddIfSet(signals, "session_id", session.id);
    // The install date is left out as long as no first launch is known.
    if (const auto installed = AnalyticsStorageHelper::GetFirstAppLaunchDate()) {
        signals.Set("install_date", QelSignalsHelper::DateText(*installed));
    }
    signals.Set("session_start_date", QelSignalsHelper::DateText(_startTime));
    QelSignalsHelper::AddIfSet(signals, "prev_session_start_date", _previousSessionStartDate);
    signals.Set("app_open_count_since_install", AnalyticsStorageHelper::GetAppLaunchCount());
    signals.Set("session_count_since_install", session.count);
    QelSignalsHelper::AddIfSet(signals, "zot_user_id", AnalyticsUserIdHelper::GetUserId());
    // Without attribution data a default object takes its place, so UserId can be read either way.
    QelSignalsHelper::AddIfSet(signals, "mmp_id",
                               AnalyticsManager::GetAttributionData().value_or(AttributionData()).UserId);
    signals.Set("game_count_since_install", gameCount);
    // Games counted since this collector was made: 57 now against 50 at the start gives 7.
    signals.Set("game_count", gameCount - _initialGameCount);
    signals.Set("perf_metrics", Json::MakeObject({{"bad_frames", _badFrames}, {"terrible_frames", _terribleFrames}}));
    signals.Set("game_count_success", _gameWonCount);
    signals.Set("play_time", _playTime);
    // If the device's clock is set back, the difference turns negative; the floor keeps it at 0.
    signals.Set("total_time", std::max(0, static_cast<int>((DateTime::UtcNow() - _startTime).TotalSeconds())));
    // Set runs in any case, so the entry is there even when no field of the attribution is known.
    signals.Set("attribution", DescribeAttribution());
}

Json QelAppSignalsCollector::DescribeAttribution() const {
    Json attribution = Json::MakeObject();
    QelSignalsHelper::AddIfSet(attribution, "network", _attributionData.Network);
    QelSignalsHelper::AddIfSet(attribution, "campaign", _attributionData.Campaign);
    QelSignalsHelper::AddIfSet(attribution, "cost_type", _attributionData.CostType);
    QelSignalsHelper::AddIfSet(attribution, "cost_amount", _attributionData.CostAmount);
    QelSignalsHelper::AddIfSet(attribution, "cost_currency", _attributionData.CostCurrency);
    return attribution;
}

} // namespace Corvel::Sdk::Qel
