/*
 * Runs the life cycle of the timed events. Start data tell when the latest window began;
 * `TryActivateEvents` starts an instance in it and `CheckExpiredEvents` ends it, each telling the
 * event's controller. The state lives twice: in `_data`, which the passes work on, and in storage,
 * which the static getters read and the constructor loads. Both must therefore change together.
 * Expiry is checked by a repeating loop, while activation runs at service start, after a finished
 * game or on an explicit call.
 */
#include "meta/events/EventsController.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "core/time/ITimeController.h"
#include "engine/data/Enum.h"
#include "features/FeatureManager.h"
#include "meta/events/EventStartDataProvider.h"
#include "meta/events/EventsDebugController.h"
#include "meta/events/collecttowin/CollectToWinConfig.h"
#include "meta/events/killtowin/KillToWinConfig.h"
#include "meta/events/teambattle/TeamBattleConfig.h"
#include "sdk/analytics/AnalyticsHelper.h"
#include "skins/outfits/CharacterOutfitsConfig.h"

#include <charconv>
#include <stdexcept>

namespace Corvel {

namespace {

constexpr std::string_view KeyPrefix = "Quorvin.Opti.";
constexpr std::string_view NotInitialized = "EventsController is not initialized yet. Initializing.";

// The enum's name is part of the stored key, so renaming an `EventId` value cuts players off from
// their saved state.
std::string Key(EventId eventId, std::string_view name) {
    return std::string(KeyPrefix) + Enum::Name(eventId) + std::string(name);
}

std::string ActiveKey(EventId eventId) {
    return Key(eventId, ".IsActive");
}

std::string InstanceKey(EventId eventId) {
    return Key(eventId, ".LastInstanceId");
}

std::string StartDateKey(EventId eventId) {
    return Key(eventId, ".LastStartDate");
}

void StoreBleedingStart(EventId eventId, DateTime start) {
    // The minimum date means no period, so it is not written and a stored value stays as it was.
    if (start == DateTime::MinValue()) {
        return;
    }
    VandorStorage::SetString(StartDateKey(eventId), std::to_string(start.WithKind(DateTimeKind::Local).ToBinary()));
}

/// The trusted clock as it is now: the debug date can replace it at any time.
DateTime LocalNow() {
    return ServiceController::Get<ITimeController>()->LocalNow();
}

// A reference cast throws `std::bad_cast` when the config is not also a `FeatureConfig`.
const FeatureConfig& FeatureOf(const IEventConfig& config) {
    return dynamic_cast<const FeatureConfig&>(config);
}

} // namespace

bool IEventConfig::GetIsEnabledValue() const {
    return FeatureOf(*this).GetIsEnabledValue();
}

int IEventConfig::GetFirstTimeAppearanceValue() const {
    return FeatureOf(*this).GetFirstTimeAppearanceValue();
}

std::vector<const IEventConfig*> EventsController::EventConfigs() {
    FeatureConfiguration& features = FeatureManager::Configuration();
    return {&features.TeamBattle.Config(), &features.KillToWin.Config(), &features.CollectToWin.Config(),
            &features.CharacterOutfits.Config()};
}

// Loads only what storage holds. `LastEndDate` has to wait for `Initialize`, because it depends on
// the start data.
EventsController::EventsController() : _configs(EventConfigs()) {
    for (const IEventConfig* config : _configs) {
        const EventId id = config->GetEventId();
        _data[id] = {.IsActive = IsEventActive(id),
                     .LastInstanceId = GetLastEventInstanceId(id),
                     .LastBleedingStart = GetLastInstanceBleedingStart(id)};
    }
}

bool EventsController::IsEventActive(EventId eventId) {
    return VandorStorage::GetBool(ActiveKey(eventId));
}

int EventsController::GetLastEventInstanceId(EventId eventId) {
    return VandorStorage::GetInt(InstanceKey(eventId));
}

DateTime EventsController::GetLastInstanceBleedingStart(EventId eventId) {
    const std::string text = VandorStorage::GetString(StartDateKey(eventId));
    if (text.empty()) {
        return DateTime::MinValue();
    }
    std::int64_t binary = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), binary);
    // The number must use up the whole text: "12x" parses as 12 but stops early and is rejected
    // like any other unreadable value.
    const auto date =
        error == std::errc{} && end == text.data() + text.size() ? DateTime::TryFromBinary(binary) : std::nullopt;
    if (!date) {
        // Only a damaged store holds one: the instance then counts its period from the window's start.
        VandorLogger::LogWarning("Unreadable start date of " + Enum::Name(eventId) + ": " + text, LogCategory::Events);
        return DateTime::MinValue();
    }
    return date->Kind() == DateTimeKind::Local ? *date : date->ToLocalTime();
}

// XORs the upper and lower 32 bits of the ticks: an upper half of 1 and a lower half of 3 give 2.
// The same start gives the same id after a restart, which lets `CheckExpired` compare it with the
// stored one. The id can be negative.
int EventsController::InstanceIdOf(DateTime windowStart) {
    const auto ticks = static_cast<std::uint64_t>(windowStart.Ticks());
    const auto folded = static_cast<std::uint32_t>(ticks) ^ static_cast<std::uint32_t>(ticks >> 32U);
    return static_cast<std::int32_t>(folded);
}

DateTime EventsController::GetLastEventEndDate(EventId eventId) {
    const auto registry = ServiceController::TryGet<EventsController>();
    return registry ? registry->LastEventEndDate(eventId) : DateTime::MinValue();
}

DateTime EventsController::LastEventEndDate(EventId eventId) {
    EnsureInitialized();
    const auto found = _data.find(eventId);
    return found == _data.end() ? DateTime::MinValue() : found->second.LastEndDate;
}

TimeSpan EventsController::GetEventMissingTime(EventId eventId) {
    EnsureInitialized();
    const auto found = _data.find(eventId);
    if (found == _data.end() || !found->second.IsActive) {
        return TimeSpan::Zero();
    }
    // The end is cached from the last activation or initialization; only the clock is read anew.
    return found->second.LastEndDate - LocalNow();
}

void EventsController::OnServiceInitialize() {
    // Initialization comes first because both passes need the controllers and start data. Expiry
    // precedes activation because `TryActivate` skips an event that is still active.
    Initialize();
    CheckExpiredEvents();
    TryActivateEvents();
    RefreshLoop().Forget();
    EventBus::GameFinishedAllModes.Subscribe(this, &EventsController::OnGameEnded);
}

void EventsController::OnDispose() {
    EventBus::GameFinishedAllModes.Unsubscribe(this, &EventsController::OnGameEnded);
}

void EventsController::Initialize() {
    if (_isInitialized) {
        return;
    }
    _controllers.clear();
    for (const Handle<IEventController>& controller : ServiceController::GetAll<IEventController>()) {
        // `emplace` refuses a second controller for the same event, and the throw leaves the
        // registry uninitialized.
        if (!_controllers.emplace(controller->GetEventId(), controller).second) {
            throw std::logic_error("Two controllers of the event " + Enum::Name(controller->GetEventId()));
        }
    }
    // `GetData` throws for unknown events, so the end dates below can be read only after this
    // call.
    _startData->Init(_configs);
    _debug->Initialize(_configs);
    for (const IEventConfig* config : _configs) {
        _data[config->GetEventId()].LastEndDate = EndDateOf(_startData->GetData(config->GetEventId()));
    }
    _isInitialized = true;
}

void EventsController::EnsureInitialized() {
    if (!_isInitialized) {
        VandorLogger::LogError(NotInitialized, LogCategory::Events);
        Initialize();
    }
}

// Without bleeding, the end is shared by all players: window start plus window length. With
// bleeding it is personal: a player who starts 30 hours into a 48-hour window with 24 hours of
// bleeding ends at hour 54, after the window has closed. The personal start is read from storage,
// so it must be stored before this is called.
DateTime EventsController::EndDateOf(const EventStartData& start) const {
    if (start.Bleeding == 0) {
        return start.StartDate.AddHours(start.Window);
    }
    return GetLastInstanceBleedingStart(start.EventConfig->GetEventId()).AddHours(start.Bleeding);
}

bool EventsController::IsEnabled(const IEventConfig& config, int gamesPlayed) {
    return _debug->GetIsEnabledValue(config) && gamesPlayed >= _debug->GetFirstTimeAppearanceValue(config);
}

Handle<IEventController> EventsController::ControllerOf(EventId eventId) const {
    const auto found = _controllers.find(eventId);
    return found == _controllers.end() ? nullptr : found->second;
}

void EventsController::SetActive(EventId eventId, bool isActive) {
    _data[eventId].IsActive = isActive;
    VandorStorage::SetBool(ActiveKey(eventId), isActive);
}

void EventsController::TryActivateEvents() {
    // This pass refreshes the start data; `CheckExpiredEvents` compares against whatever the last
    // refresh left.
    _startData->RefreshStartEntries();
    const DateTime now = LocalNow();
    const int gamesPlayed = AnalyticsHelper::GetGameCount();
    for (const IEventConfig* config : _configs) {
        // Caught per event, so one failing controller does not keep the events after it from
        // starting.
        try {
            TryActivate(*config, now, gamesPlayed);
        } catch (const std::exception& exception) {
            VandorLogger::LogException(exception, LogCategory::Events);
        }
    }
}

void EventsController::TryActivate(const IEventConfig& config, DateTime now, int gamesPlayed) {
    const EventId id = config.GetEventId();
    if (!IsEnabled(config, gamesPlayed) || _data[id].IsActive) {
        return;
    }
    const EventStartData& start = _startData->GetData(id);
    const Handle<IEventController> controller = ControllerOf(id);
    if (!controller) {
        throw std::logic_error("No controller for the event " + Enum::Name(id));
    }
    // The window is tested first, so the controller is asked only while it is open. A window that
    // ends exactly now counts as closed.
    if (start.StartDate.AddHours(start.Window) <= now || !controller->TryStartEvent()) {
        return;
    }
    EventData& data = _data[id];
    data.LastInstanceId = InstanceIdOf(start.StartDate);
    // Zero reads as "none has ever started", so it is kept out of storage.
    if (data.LastInstanceId != 0) {
        VandorStorage::SetInt(InstanceKey(id), data.LastInstanceId);
    }
    // Must come before `EndDateOf`, which reads the stored start; otherwise the end would be
    // counted from the previous instance's period.
    if (start.Bleeding > 0) {
        data.LastBleedingStart = now;
        StoreBleedingStart(id, now);
    }
    data.LastEndDate = EndDateOf(start);
    // Set before the controller is told, so the event stays active even if `OnEventStarted`
    // throws.
    SetActive(id, true);
    try {
        controller->OnEventStarted(data.LastInstanceId);
    } catch (const std::exception& exception) {
        VandorLogger::LogException(exception, LogCategory::Events);
    }
}

void EventsController::CheckExpiredEvents() {
    const DateTime now = LocalNow();
    const int gamesPlayed = AnalyticsHelper::GetGameCount();
    for (const IEventConfig* config : _configs) {
        try {
            CheckExpired(*config, now, gamesPlayed);
        } catch (const std::exception& exception) {
            VandorLogger::LogException(exception, LogCategory::Events);
        }
    }
}

void EventsController::CheckExpired(const IEventConfig& config, DateTime now, int gamesPlayed) {
    const EventId id = config.GetEventId();
    const auto found = _data.find(id);
    if (found == _data.end()) {
        return;
    }
    EventData& data = found->second;
    // An event that is switched off, or whose required number of games is no longer met, loses its
    // active flag without `OnEventExpired` being called.
    if (!IsEnabled(config, gamesPlayed)) {
        if (data.IsActive) {
            SetActive(id, false);
        }
        return;
    }
    if (!data.IsActive) {
        return;
    }
    const EventStartData& start = _startData->GetData(id);
    DateTime end = start.StartDate.AddHours(start.Window);
    if (start.Bleeding >= 1) {
        // Without a personal start the period counts from the window's start.
        const DateTime personal =
            data.LastBleedingStart == DateTime::MinValue() ? start.StartDate : data.LastBleedingStart;
        end = personal.AddHours(start.Bleeding);
    }
    // Two things end an instance: its time is over, or the start data name a newer window. A
    // 24-hour period begun on Monday at 20:00 is cut short once a refresh finds a window that
    // began on Tuesday at 00:00, since the ids then differ.
    if (now <= end && InstanceIdOf(start.StartDate) == data.LastInstanceId) {
        return;
    }
    // Cleared before the controller is told, so an `OnEventExpired` that throws is not repeated on
    // the next pass.
    SetActive(id, false);
    if (const Handle<IEventController> controller = ControllerOf(id)) {
        controller->OnEventExpired(data.LastInstanceId);
    }
}

void EventsController::ForceExpireEvent(const IEventConfig& config) {
    const EventId id = config.GetEventId();
    if (const Handle<IEventController> controller = ControllerOf(id)) {
        controller->OnEventExpired(_data[id].LastInstanceId);
    }
}

void EventsController::ClearData() {
    for (const IEventConfig* config : _configs) {
        ClearData(config->GetEventId());
    }
    VandorStorage::SetInt("KILL_TO_WIN_LAST_ENDED", 0);
}

// Clears the stored keys and the remembered record together, because the passes work from `_data`
// and would otherwise still see the old instance. The controller is not told.
void EventsController::ClearData(EventId eventId) {
    VandorStorage::DeleteKey(ActiveKey(eventId));
    VandorStorage::DeleteKey(InstanceKey(eventId));
    VandorStorage::DeleteKey(StartDateKey(eventId));
    _data[eventId] = {.IsActive = false, .LastInstanceId = -1};
}

void EventsController::OnGameEnded(GameMode) {
    EnsureInitialized();
    // Expiring first lets an event that has just ended start its next instance in the same call.
    CheckExpiredEvents();
    TryActivateEvents();
}

// Only expires events. The delay does not ignore the time scale, so the interval is in game time,
// and the service's lifetime token ends the loop.
Task<> EventsController::RefreshLoop() {
    const CancellationToken token = LifetimeToken();
    while (!token.IsCancelled()) {
        CheckExpiredEvents();
        co_await Delay(RefreshInterval, token, /*ignoreTimeScale=*/false);
    }
}

} // namespace Corvel
