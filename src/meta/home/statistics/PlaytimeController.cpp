/*
 * Adds play time to the stored total in fixed 30-second steps and raises the new total after each.
 */
#include "meta/home/statistics/PlaytimeController.h"

#include "engine/runtime/Time.h"

namespace Corvel {

void PlaytimeController::OnServiceInitialize() {
    // After a soft restart the clock is long past zero.
    _lastPlaytimeUpdate = Time::Now();
    // Set after the start time, because OnUpdate measures its first step from there.
    _isInitialized = true;
}

void PlaytimeController::OnUpdate() {
    if (!_isInitialized || Time::Now() <= _lastPlaytimeUpdate + PlaytimeRefreshRate) {
        return;
    }
    _lastPlaytimeUpdate = Time::Now();
    PlaytimeDataModel& model = PlaytimeDataModel::Instance();
    model.SetTotalPlaytimeInSeconds(model.TotalPlaytimeInSeconds() + PlaytimeRefreshRate);
    PlaytimeUpdated.Raise(model.TotalPlaytimeInSeconds());
}

} // namespace Corvel
