/*
 * Translates the SDK's app, game and economy events into analytics events. Subscribe attaches the
 * handlers if the service is in use; each one copies its parameters into a property map and calls
 * Track. Track passes the event through the AnalyticsEventLogger, whose callback supplies an id
 * and hands the event to QuorvinAnalyticsManager. Subscribing doesn't depend on the manager's
 * Init, because events tracked before it are queued there.
 */
#include "sdk/analytics-client/QuorvinAnalyticsProvider.h"

#include "engine/data/Enum.h"
#include "engine/data/Preferences.h"
#include "engine/data/Strings.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/runtime/Application.h"
#include "sdk/QuorvinSettings.h"
#include "sdk/analytics-client/QuorvinAnalyticsManager.h"
#include "sdk/core/diagnostics/QuorvinLog.h"
#include "sdk/core/utils/Extensions.h"
#include "sdk/tracking/AnalyticsEventLogger.h"
#include "sdk/tracking/AnalyticsEvents.h"
#include "sdk/tracking/AnalyticsManager.h"
#include "sdk/tracking/AnalyticsStorageHelper.h"
#include "sdk/tracking/AppAnalyticsInfo.h"
#include "sdk/tracking/GameAnalyticsInfo.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace Corvel::Sdk {
namespace {

using enum ZotEventName;
using Provider = QuorvinAnalyticsProvider;

// The count, best score and round id come from storage, not from the parameters, so the event
// shows what is stored at the moment it is raised. An empty game mode is sent as "main".
void OnGameStarted(const GameStartedParameters& game) {
    EventProperties data{
        {"level", game.level},
        {"game_count", AnalyticsStorageHelper::GetGameCount()},
        {"best_score", AnalyticsStorageHelper::GetHighScore()},
        {"game_round_id", AnalyticsStorageHelper::GetGameRoundId()},
        {"ordinal", game.ordinal},
        {"loop", game.loop},
        {"level_moves", game.levelMoves},
        {"additional_moves_granted", game.additionalMovesGranted},
        {"game_mode", game.gameMode.empty() ? "main" : game.gameMode},
    };
    AddIfNotNull(data, "progression", game.progression);
    AddIfNotNull(data, "level_definition_id", game.levelDefinitionID);
    AddIfNotNull(data, "seed", game.seed);
    AddIfNotNull(data, "number_of_objectives", game.numberOfObjectives);
    // Filled by position, so the order must follow ZotEvent's fields. The game's own
    // eventProperties stay apart from data as custom variables, and the manager later copies them
    // into the context under keys that are still free.
    Provider::Track({Enum::Name(game_start), std::move(data), game.eventProperties, game.eventContextProperties});
}

// Takes the round id from storage as OnGameStarted does, so the start and finish of a round match
// only while the stored id stays the same between them.
void OnGameFinished(const GameFinishedParameters& game) {
    EventProperties data{
        {"level", game.level},
        {"game_count", AnalyticsStorageHelper::GetGameCount()},
        {"game_round_id", AnalyticsStorageHelper::GetGameRoundId()},
        {"game_length", game.gameDuration},
        {"rvs_used", AnalyticsStorageHelper::IsRvUsed()},
        {"status", game.status},
        {"score", game.score},
        {"soft_currency_used", game.softCurrencyUsed},
        {"hard_currency_used", game.hardCurrencyUsed},
        {"egps_used", game.egpsUsed},
        {"egps_rv_used", game.egpsRvUsed},
    };
    AddIfNotNull(data, "game_end_reason", game.gameEndReason);
    AddIfNotNull(data, "level_definition_id", game.levelDefinitionID);
    AddIfNotNull(data, "nb_stars", game.nbStars);
    AddIfNotNull(data, "moves_used", game.movesUsed);
    AddIfNotNull(data, "moves_left", game.movesLeft);
    AddIfNotNull(data, "objectives_left", game.objectivesLeft);
    AddIfNotNull(data, "level_moves", game.levelMoves);
    AddIfNotNull(data, "additional_moves_granted", game.additionalMovesGranted);
    AddIfNotNull(data, "egp_moves", game.egpMoves);
    AddIfNotNull(data, "nb_in_game_boosters_used", game.nbInGameBoostersUsed);
    Provider::Track({Enum::Name(game_finish), std::move(data), game.eventProperties, game.eventContextProperties});
}

// Returns true when the value must be refused, after logging the reason. Zero is accepted.
bool RefuseNegative(std::string_view field, double value) {
    if (value < 0) {
        QuorvinLog::LogError(Module::ANALYTICS, "QuorvinAnalyticsProvider",
                             fmt::format("QuorvinAnalyticsProvider::OnTrackItemTransactionEvent - Item transaction "
                                         "with negative {} ({}) is not allowed.",
                                         field, value));
    }
    return value < 0;
}

void OnItemTransaction(const ItemTransactionParameters& transaction) {
    // A missing cost counts as 0 for the check and the total only. The optional itself is passed
    // on for "unit_cost" further down.
    const double unitCost = transaction.unitCost.value_or(0);
    // One negative value drops the whole transaction. The test stops at the first: with -2 units
    // at a cost of -1, only nbUnits is logged.
    if (RefuseNegative("nbUnits", transaction.nbUnits) || RefuseNegative("unitCost", unitCost)) {
        return;
    }
    EventProperties data{
        {"item", Extensions::FormatKeyName(transaction.item.itemName)},
        {"item_type", Enum::Name(transaction.item.itemType)},
        {"transaction_type", Strings::ToLower(Enum::Name(transaction.transactionType))},
        {"nb_units", transaction.nbUnits},
    };
    // 3 units at 0.5 give a total of 1.5. A free item, a missing cost or zero units give 0, and
    // the key is then left out instead of being sent as 0.
    if (const double total = unitCost * transaction.nbUnits; total > 0) {
        data["total_price"] = total;
    }
    AddIfNotNull(data, "unit_cost", transaction.unitCost);
    AddIfNotNull(data, "balance", transaction.balance);
    AddIfNotNull(data, "level", transaction.level);
    AddIfNotNull(data, "currency_used", transaction.currencyUsed);
    AddIfNotNull(data, "iap_local_currency", transaction.iapLocalCurrency);
    AddIfNotNull(data, "placement", transaction.placement);
    AddIfNotNull(data, "sub_placement", transaction.subPlacement);
    AddIfNotNull(data, "placement_id", transaction.placementId);
    Provider::Track(item_transaction, std::move(data), transaction.eventContextProperties);
}

// The frame figures have a real minimum, maximum and average, but the device info holds a single
// memory reading, so all three memory usage keys carry that same number.
void OnPerformanceMetrics(const PerformanceMetricsAnalyticsInfo& report) {
    // The service's memory keys say megabytes, but it has always been sent bytes.
    EventProperties data{
        {"measurement_type", Enum::Name(report.MeasurementType)},
        {"measurement_context", report.MeasurementContext},
        {"measurement_duration", report.Frames.Duration},
        {"volume", report.Device.VolumeLevel},
        {"min_fps", report.Frames.MinFps},
        {"max_fps", report.Frames.MaxFps},
        {"average_fps", report.Frames.AvgFps},
        {"variance_fps", report.Frames.VarFps},
        {"min_memory_usage_mbyte", report.Device.MemoryUsage},
        {"max_memory_usage_mbyte", report.Device.MemoryUsage},
        {"average_memory_usage_mbyte", report.Device.MemoryUsage},
        {"average_memory_usage_percentage", report.Device.MemoryUsagePercent},
        {"sys_mem_usage_mbyte", report.Device.SystemMemoryUsage},
        {"sys_mem_usage_percentage", report.Device.SystemMemoryUsagePercent},
        {"low_memory_warnings", report.Frames.LowMemoryWarnings},
        {"bad_frames", report.Frames.BadFrames},
        {"terrible_frames", report.Frames.TerribleFrames},
        {"thermal_state", report.Device.ThermalState},
    };
    // Kept out of the list above because a device may give no battery level.
    AddIfNotNull(data, "battery_level", report.Device.BatteryLevel);
    Provider::Track(performance_metrics, std::move(data));
}

// Each field is optional, so they are all added one by one and none has a fallback value. The
// event is sent however few of them are known.
void OnAttributionChanged(const AttributionAnalyticsInfo& attribution) {
    EventProperties data;
    AddIfNotNull(data, "network", attribution.Network);
    AddIfNotNull(data, "adgroup", attribution.AdGroup);
    AddIfNotNull(data, "campaign", attribution.Campaign);
    AddIfNotNull(data, "creative", attribution.Creative);
    AddIfNotNull(data, "click_label", attribution.ClickLabel);
    AddIfNotNull(data, "tracker_name", attribution.TrackerName);
    AddIfNotNull(data, "tracker_token", attribution.TrackerToken);
    AddIfNotNull(data, "cost_type", attribution.CostType);
    AddIfNotNull(data, "cost_currency", attribution.CostCurrency);
    AddIfNotNull(data, "cost_amount", attribution.CostAmount);
    Provider::Track(attribution_changed, std::move(data));
}

// Reports how fetching the remote configuration went. The download time is in milliseconds, as its
// field name says. A timeout and a present cache are separate flags, so an event can show both.
void OnConfigurationStatus(const DravelInitAnalyticsInfo& status) {
    Provider::Track(rs_config_status, {{"http_response", status.HttpResponseCode},
                                       {"download_time", status.DurationInMilliseconds},
                                       {"has_timeout", status.HasTimeout},
                                       {"has_cache", status.HasCache},
                                       {"format_issue", status.FormatIssue},
                                       {"timeout", status.Timeout},
                                       {"payload_size", status.PayloadSize}});
}

// All loading steps share one event name; "loading_step" tells them apart and "loading_time_id"
// ties together the steps of one loading session.
void OnLoadingStep(const std::string& step, const LoadingTimeAnalyticsInfo& times) {
    Provider::Track(loading_time, {{"loading_step", step},
                                   {"step_duration", times.duration},
                                   {"step_start", times.start},
                                   {"step_end", times.end},
                                   {"loading_time_id", times.sessionId}});
}

// The step's own context properties go in as event context, so they take precedence over global
// parameters with the same key.
void OnFunnelStep(const FunnelStepInfo& step) {
    Provider::Track(
        funnel, {{"funnel_name", step.FunnelName}, {"step_name", step.StepName}, {"step_position", step.StepPosition}},
        step.ContextProperties);
}

void OnCustomEvent(const CustomEventInfo& event) {
    // A custom event can be meant for other providers, so those not addressed to this one are
    // skipped without a message.
    if (event.IsFor(AnalyticsProvider::QuorvinAnalytics)) {
        // The properties go in as custom variables and Data stays empty, which is the case Track
        // handles when it picks what to show in the log. This is the only handler here that sets
        // the event's type.
        Provider::Track({.Name = event.Name,
                         .CustomVariables = event.Properties,
                         .Context = event.ContextProperties,
                         .Type = event.Type});
    }
}

// The launch event has no data; both of its values are context. They are read when the event
// fires, not when the handler is subscribed, so the permission is the one stored at launch.
void OnLaunch() {
    Provider::Track(app_open, {},
                    {{"engine_version", Application::Version},
                     {"notification_permission", Preferences::GetInt("Local_Notification_Authorization")}});
}

// Entering and leaving a test send the same three ids, so one builder serves both and only the
// event name differs. The lambda copies the name, as it outlives this call.
auto AbTestChange(ZotEventName name) {
    return [name](const DravelAbTestAnalyticsInfo& test) {
        Provider::Track(name, {{"ab_test_uuid", test.AbTestUuid},
                               {"cohort_uuid", test.AbTestCohortUuid},
                               {"version_uuid", test.AbTestVersionUuid}});
    };
}

} // namespace

// The setting is read once, here: turning it on later attaches nothing until this is called again.
// Init checks the same setting before it creates a tracker. The handlers are free functions or
// lambdas that hold at most an event name or a literal, so no provider object has to stay alive
// for them.
void QuorvinAnalyticsProvider::Subscribe() {
    if (!QuorvinSettings::Get().UseQuorvinAnalytics) {
        return;
    }
    AnalyticsEvents& events = AnalyticsManager::Events();
    // The install event is separate from the launch event below and carries the device's total
    // memory in its data.
    events.OnApplicationFirstLaunchEvent.Subscribe(
        [] { Track(app_install, {{"total_memory_mbyte", DeviceInfo::SystemMemoryMegabytes()}}); });
    events.OnApplicationLaunchEvent.Subscribe(&OnLaunch);
    events.OnQXDebuggerOpenedEvent.Subscribe([] { Track(open_qx_debugger); });
    events.OnLoadingStepEvent.Subscribe(&OnLoadingStep);
    events.OnTrackPerformanceMetricsEvent.Subscribe(&OnPerformanceMetrics);
    events.OnAttributionChangedEvent.Subscribe(&OnAttributionChanged);
    events.OnQnStatusEvent.Subscribe(&OnConfigurationStatus);
    events.OnTrackDravelAbTestAssignmentEvent.Subscribe(AbTestChange(ab_test_assignment));
    events.OnTrackDravelAbTestExitEvent.Subscribe(AbTestChange(ab_test_exit));
    events.OnGameStartedEvent.Subscribe(&OnGameStarted);
    events.OnGameFinishedEvent.Subscribe(&OnGameFinished);
    events.OnTrackItemTransactionEvent.Subscribe(&OnItemTransaction);
    events.OnTrackCustomEvent.Subscribe(&OnCustomEvent);
    events.OnTrackQuorvinFunnelEvent.Subscribe(&OnFunnelStep);
    // The ad events are attached last and rely on the check of the setting at the top.
    SubscribeToAds(events);
}

// The event is sent under the name of its enumerator, so renaming a value of ZotEventName also
// renames the event for the service. Custom variables stay empty on this path.
void QuorvinAnalyticsProvider::Track(ZotEventName name, EventProperties data, EventProperties context) {
    Track({.Name = Enum::Name(name), .Data = std::move(data), .Context = std::move(context)});
}

void QuorvinAnalyticsProvider::Track(ZotEvent event) {
    // The log shows one map only: Data if it has anything, otherwise the custom variables, as for
    // custom events. A game event with both shows just its Data, though both are sent on. This is
    // a reference into event, so neither map is copied.
    const EventProperties& shown = event.Data.empty() ? event.CustomVariables : event.Data;
    // The callback refers to the local event, so it must run before this call returns and must not
    // be kept for later.
    AnalyticsEventLogger::GetInstance().Track(AnalyticsProvider::QuorvinAnalytics, event.Name, shown,
                                              [&](const std::string& id) {
                                                  // The id comes from the logger and is set before the
                                                  // event moves on, so the logged entry and the sent
                                                  // event can be matched.
                                                  event.Id = id;
                                                  // Passes a copy, so the context and session that the
                                                  // manager adds don't change the event whose
                                                  // properties are being logged.
                                                  QuorvinAnalyticsManager::TrackEvent(event);
                                              });
}

} // namespace Corvel::Sdk
