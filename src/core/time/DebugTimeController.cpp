/*
 * Stores the testers' time shift in VandorStorage, where each clock read fetches it again, so an
 * edit acts at once and no copy can go stale. The Edit methods rebuild the whole offset from its
 * parts, store it and raise Changed; SetOffset alone raises nothing.
 */
#include "core/time/DebugTimeController.h"

#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "meta/events/EventsController.h"

namespace Corvel {

namespace {

constexpr std::string_view DebugDateOffsetKey = "DebugDateOffset";
constexpr double DaysPerWeek = 7.;

} // namespace

TimeSpan DebugTimeController::Offset() {
    // An offset that is absent or cannot be parsed counts as none.
    return TimeSpan::TryParse(VandorStorage::GetString(DebugDateOffsetKey)).value_or(TimeSpan::Zero());
}

void DebugTimeController::SetOffset(TimeSpan offset) {
    VandorStorage::SetString(DebugDateOffsetKey, offset.ToString());
    VandorStorage::Save();
}

void DebugTimeController::EditMinute(int minutes) {
    Edit(Offset().Days(), Offset().Hours(), minutes);
}

// With an offset of 1 day 2:30, EditHour(5) stores 1 day 5:30.
void DebugTimeController::EditHour(int hours) {
    Edit(Offset().Days(), hours, Offset().Minutes());
}

void DebugTimeController::EditDay(int days) {
    Edit(days, Offset().Hours(), Offset().Minutes());
}

void DebugTimeController::EditWeek(int weeks) {
    // Weeks replace the days instead of adding to them: 2 weeks over 3 days gives 14 days.
    Edit(weeks * DaysPerWeek, Offset().Hours(), Offset().Minutes());
}

void DebugTimeController::ResetToDefault() {
    SetOffset(TimeSpan::Zero());
    // Event data goes before Changed is raised, so listeners find it already cleared.
    ClearEventsData();
    Changed.Raise();
}

void DebugTimeController::ClearEventsData() {
    if (const auto events = ServiceController::TryGet<EventsController>()) {
        events->ClearData();
    }
}

void DebugTimeController::Edit(double days, int hours, int minutes) {
    SetOffset(TimeSpan::FromDays(days) + TimeSpan::FromHours(hours) + TimeSpan::FromMinutes(minutes));
    Changed.Raise();
}

} // namespace Corvel
