/*
 * Passes the home screen's turn on to the first week's service, and answers false when there is
 * none.
 */
#include "meta/missions/firstweek/FirstWeekAuthorityChecker.h"

#include "core/services/ServiceController.h"
#include "meta/missions/FirstWeekController.h"

namespace Corvel {

bool FirstWeekAuthorityChecker::CheckAndShow() {
    const auto firstWeek = ServiceController::TryGet<FirstWeekController>();
    return firstWeek && firstWeek->CheckAndShow();
}

} // namespace Corvel
