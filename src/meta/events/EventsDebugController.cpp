/*
 * Stands between the event configs and the code that schedules them. While the override is off,
 * the getters pass the configs' own values through; while it is on, they give a daily schedule, no
 * required games and a per-event switch from the debug menu. Both the override and the switches
 * are stored. Changing one resets the affected events in `EventsController` and runs its
 * activation again, so the new values take effect at once.
 */
#include "meta/events/EventsDebugController.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "features/FeatureManager.h"
#include "meta/events/EventsController.h"
#include "meta/events/collecttowin/CollectToWinConfig.h"
#include "meta/events/killtowin/KillToWinConfig.h"
#include "meta/events/killtowin/KillToWinController.h"
#include "meta/events/teambattle/TeamBattleConfig.h"
#include "meta/events/teambattle/TeamBattleController.h"

#include <charconv>
#include <stdexcept>

namespace Corvel {

namespace {

// Fires at midnight every day; with a 24-hour window each instance runs until the next begins,
// leaving no gap.
constexpr std::string_view DailyCron = "0 0 * * *";
constexpr int DailyWindowHours = 24;

std::string PrettyNameOf(const IEventConfig& config) {
    if (dynamic_cast<const KillToWinConfig*>(&config)) {
        return "Kill To Win";
    }
    if (dynamic_cast<const CollectToWinConfig*>(&config)) {
        return "Collect To Win";
    }
    if (dynamic_cast<const TeamBattleConfig*>(&config)) {
        return "Team Battle";
    }
    return "Unknown";
}

// Turns "1,0,1" into {1, 0, 1}. Each field must be a whole number, so an empty text or "1,x"
// throws.
std::vector<int> ReadFlags(const std::string& text) {
    std::vector<int> flags;
    std::size_t begin = 0;
    // `<=` lets an empty last field be seen: "1," leaves `begin` at 2, the text's size, and
    // parsing nothing fails. After a proper last field `begin` is one past the size and the loop
    // ends.
    while (begin <= text.size()) {
        // `find` gives `npos` for the last field, and `min` turns that into the end of the text.
        const std::size_t end = std::min(text.find(',', begin), text.size());
        int value = 0;
        const auto [stop, error] = std::from_chars(text.data() + begin, text.data() + end, value);
        if (error != std::errc{} || stop != text.data() + end) {
            throw std::invalid_argument("Unreadable event flags: " + text);
        }
        flags.push_back(value);
        begin = end + 1;
    }
    return flags;
}

void ResetKillToWin() {
    if (const auto killToWin = ServiceController::TryGet<KillToWinController>()) {
        killToWin->ClearAndReset();
    }
}

} // namespace

void EventsDebugController::OnServiceInitialize() {
    _isOverriding = VandorStorage::GetInt(OverridingKey) == 1;
}

void EventsDebugController::Initialize(const std::vector<const IEventConfig*>& configs) {
    _configs = configs;
    const std::vector<int> flags = ReadFlags(VandorStorage::GetString(EventsEnabledKey, "1"));
    _eventStates.clear();
    for (std::size_t index = 0; index < configs.size(); ++index) {
        const IEventConfig& config = *configs[index];
        // Flags belong to events by position, so reordering the configs would hand saved switches
        // to other events. An event beyond the stored list is on: the default "1" therefore
        // enables them all.
        _eventStates[config.GetEventId()] = {.Config = &config,
                                             .IsEnabled = index >= flags.size() || flags[index] == 1,
                                             .PrettyName = PrettyNameOf(config)};
    }
    VandorDebugger::TryAdd(this, "Force Events", -70);
}

void EventsDebugController::DrawDebuggerMenu(FieldGroup& group) {
    group.ToggleField("Activate to enable/disable events", _isOverriding,
                      [this](bool value) { OnOverrideChanged(value); });
    if (!_isOverriding) {
        return;
    }
    for (const IEventConfig* config : _configs) {
        // `Initialize` fills `_configs` and `_eventStates` from the same list, so each config
        // drawn here has a state.
        const EventStateModel& state = *StateOf(*config);
        group.ToggleField("Enable " + state.PrettyName, state.IsEnabled,
                          [this, config](bool value) { OnEventChanged(*config, value); });
    }
}

const EventsDebugController::EventStateModel* EventsDebugController::StateOf(const IEventConfig& config) const {
    const auto found = _eventStates.find(config.GetEventId());
    return found == _eventStates.end() ? nullptr : &found->second;
}

// The override yields a single schedule, so the provider uses index 0 throughout, including the
// first schedule type, which still comes from the config.
std::vector<std::string> EventsDebugController::GetCronSchedules(const IEventConfig& config) const {
    return _isOverriding ? std::vector<std::string>{std::string(DailyCron)} : config.GetCronSchedules();
}

std::vector<int> EventsDebugController::GetWindowDurationsInHours(const IEventConfig& config) const {
    return _isOverriding ? std::vector<int>{DailyWindowHours} : config.GetWindowDurationsInHours();
}

std::vector<int> EventsDebugController::GetBleedingTimesInHours(const IEventConfig& config) const {
    // Not overridden: an event with a personal period keeps it under the debug schedule, taken
    // from its first entry.
    return config.GetBleedingTimesInHours();
}

bool EventsDebugController::GetIsEnabledValue(const IEventConfig& config) const {
    if (!_isOverriding) {
        return config.GetIsEnabledValue();
    }
    const EventStateModel* state = StateOf(config);
    return state && state->IsEnabled;
}

int EventsDebugController::GetFirstTimeAppearanceValue(const IEventConfig& config) const {
    return _isOverriding ? 0 : config.GetFirstTimeAppearanceValue();
}

// Under the override only the menu switch counts. Otherwise the config is recognised by its
// address in the feature configuration, so a copy of one would get false.
bool EventsDebugController::IsEnabledAndFtaReached(const IEventConfig& config) const {
    if (_isOverriding) {
        const EventStateModel* state = StateOf(config);
        return state && state->IsEnabled;
    }
    FeatureConfiguration& features = FeatureManager::Configuration();
    if (&config == &features.KillToWin.Config()) {
        return features.KillToWin.IsEnabled();
    }
    if (&config == &features.CollectToWin.Config()) {
        return features.CollectToWin.IsEnabled();
    }
    if (&config == &features.TeamBattle.Config()) {
        return features.TeamBattle.IsEnabled();
    }
    return false;
}

void EventsDebugController::OnOverrideChanged(bool value) {
    const bool changed = value != _isOverriding;
    // Must change before the steps below: `Save` writes it, and the activation reads its schedules
    // and switches through it.
    _isOverriding = value;
    if (!changed) {
        return;
    }
    Save();
    VandorDebugger::TryRemove(this);
    VandorDebugger::TryAdd(this, "Force Events", -70);
    ResetKillToWin();
    const auto registry = ServiceController::TryGet<EventsController>();
    if (!registry) {
        return;
    }
    // Has to precede `ClearData`, which sets the remembered ids to -1; the controllers would
    // otherwise be told that instance -1 had ended.
    if (!value) {
        for (const IEventConfig* config : _configs) {
            registry->ForceExpireEvent(*config);
        }
    }
    // Activation passes over active events, so the old flags must go before a new instance can
    // start.
    registry->ClearData();
    registry->TryActivateEvents();
    RunTeamBattleHomeCheck();
}

void EventsDebugController::OnEventChanged(const IEventConfig& config, bool value) {
    const auto found = _eventStates.find(config.GetEventId());
    if (found == _eventStates.end() || found->second.IsEnabled == value) {
        return;
    }
    // Set before the activation below, which asks `GetIsEnabledValue` and would otherwise find the
    // event still off.
    found->second.IsEnabled = value;
    const auto registry = ServiceController::TryGet<EventsController>();
    if (registry && value) {
        if (dynamic_cast<const KillToWinConfig*>(&config)) {
            ResetKillToWin();
        }
        registry->ClearData(config.GetEventId());
        registry->TryActivateEvents();
        if (dynamic_cast<const TeamBattleConfig*>(&config)) {
            RunTeamBattleHomeCheck();
        }
    } else if (registry) {
        // Only tells the controller. The active flag falls at the next expiry pass, which finds
        // the event disabled.
        registry->ForceExpireEvent(config);
    }
    Save();
}

void EventsDebugController::Save() const {
    VandorStorage::SetInt(OverridingKey, _isOverriding ? 1 : 0);
    std::string flags;
    // In the order in which they are read back.
    for (const IEventConfig* config : _configs) {
        const EventStateModel* state = StateOf(*config);
        // The first entry gets no comma, so four events with the second off give "1,0,1,1", the
        // form that `ReadFlags` accepts.
        flags += (flags.empty() ? "" : ",") + std::string(state && state->IsEnabled ? "1" : "0");
    }
    VandorStorage::SetString(EventsEnabledKey, flags);
    VandorStorage::Save();
}

void EventsDebugController::RunTeamBattleHomeCheck() const {
    if (const auto battle = ServiceController::TryGet<TeamBattleController>()) {
        battle->CheckAndShow();
    }
}

} // namespace Corvel
