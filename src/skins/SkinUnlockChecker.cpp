/*
 * Passes the home screen's turn to the notification controller, and answers false when that
 * service is not there.
 */
#include "skins/SkinUnlockChecker.h"

#include "core/services/ServiceController.h"
#include "skins/SkinNotificationController.h"

namespace Corvel {

bool SkinUnlockChecker::CheckAndShow() {
    const auto notifications = ServiceController::TryGet<SkinNotificationController>();
    return notifications && notifications->CheckAndShow();
}

} // namespace Corvel
