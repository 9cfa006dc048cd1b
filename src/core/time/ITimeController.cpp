/*
 * Looks the registered clock up at each call and uses the device's own time when there is none, so
 * callers need no null check.
 */
#include "core/time/ITimeController.h"

#include "core/services/ServiceController.h"

namespace Corvel {

DateTime ITimeController::LocalNowOrDevice() {
    const auto clock = ServiceController::TryGet<ITimeController>();
    return clock ? clock->LocalNow() : DateTime::Now();
}

DateTime ITimeController::UtcNowOrDevice() {
    const auto clock = ServiceController::TryGet<ITimeController>();
    return clock ? clock->UtcNow() : DateTime::UtcNow();
}

} // namespace Corvel
