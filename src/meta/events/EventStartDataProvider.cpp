/*
 * Works out when each configured event's latest window began and how long it lasts. `Init` makes
 * one entry per config, and `RefreshStartEntries` recomputes them all against one clock reading.
 * `GetData` only reads the stored result, so it is as fresh as the last refresh. Crons and
 * durations come through the debug controller, which can replace them.
 */
#include "meta/events/EventStartDataProvider.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/time/ITimeController.h"
#include "engine/data/Enum.h"
#include "engine/data/FormatText.h"
#include "meta/events/EventsController.h"
#include "meta/events/EventsDebugController.h"
#include "sdk/QuorvinTallixCore.h"
#include "utils/CronTabUtility.h"

#include <stdexcept>

namespace Corvel {

namespace {

/// A configuration whose parallel arrays are short is an error of its authors; the game goes on with none.
int EntryOr(const std::vector<int>& values, std::size_t index, EventId eventId, std::string_view name) {
    if (index < values.size()) {
        return values[index];
    }
    VandorLogger::LogError(
        FormatText("The event {0} has no {1} for its schedule {2}", Enum::Name(eventId), name, index),
        LogCategory::Events);
    // With windows {24} and index 1 the window is 0 hours, so it ends the moment it starts.
    return 0;
}

} // namespace

void EventStartDataProvider::Init(const std::vector<const IEventConfig*>& configs) {
    for (const IEventConfig* config : configs) {
        _entries[config->GetEventId()] = {.EventConfig = config};
    }
    RefreshStartEntries();
}

void EventStartDataProvider::RefreshStartEntries() {
    const DateTime now = ServiceController::Get<ITimeController>()->LocalNow();
    for (auto& [id, data] : _entries) {
        Update(data, now);
    }
}

const EventStartData& EventStartDataProvider::GetData(EventId eventId) const {
    const auto found = _entries.find(eventId);
    if (found == _entries.end()) {
        throw std::out_of_range("No start data for the event " + Enum::Name(eventId));
    }
    return found->second;
}

void EventStartDataProvider::Update(EventStartData& data, DateTime now) {
    const IEventConfig& config = *data.EventConfig;
    const EventId id = config.GetEventId();
    const std::vector<std::string> crons = _debug->GetCronSchedules(config);
    const std::vector<int> types = config.GetScheduleTypes();
    // If no schedule yields a later date, the minimum date stays and index 0 still picks the
    // durations.
    DateTime best = DateTime::MinValue();
    std::size_t bestIndex = 0;
    for (std::size_t index = 0; index < crons.size(); ++index) {
        const int type = index < types.size() ? types[index] : -1;
        try {
            // Throws into the catch below, so a schedule that fails is logged and skipped while
            // the others still count.
            if (index >= types.size()) {
                throw std::invalid_argument("no schedule type");
            }
            const DateTime last = CronTabUtility::GetLastDateFromCron(now, crons[index], type);
            // Only a strictly later start wins, so on a tie the earlier schedule keeps its
            // durations. Starts on Monday and Tuesday leave Tuesday with index 1, and the second
            // window and bleeding time apply.
            if (last > best) {
                best = last;
                bestIndex = index;
            }
        } catch (const std::exception& exception) {
            VandorLogger::LogException(exception, LogCategory::Events);
            Sdk::QuorvinTallixCore::GetCrashReport().Log(
                FormatText("CronTabUtility ex: event: {0} cron: {1} - schedule:{2} - time:{3}", Enum::Name(id),
                           crons[index], type, now.ToString()));
        }
    }
    data.Window = EntryOr(_debug->GetWindowDurationsInHours(config), bestIndex, id, "window");
    data.Bleeding = EntryOr(_debug->GetBleedingTimesInHours(config), bestIndex, id, "bleeding time");
    data.StartDate = best;
}

} // namespace Corvel
