#include "backend/identity/GameCenterService.h"

#include "core/logging/VandorLogger.h"
#include "meta/missions/FirstWeekController.h"

namespace Corvel {

void GameCenterService::OnServiceInitialize() {
    // Without a games account to sign in to, the answer changes nothing.
    static_cast<void>(FirstWeekController::IsChangeActive(FtueChange::DelayGameCenter));
}

void GameCenterService::OnGameCenterAuthenticated(bool isAuthenticated) {
    if (!isAuthenticated) {
        VandorLogger::LogWarning("[GameCenterService] Game Center authentication failed", LogCategory::General);
    }
}

} // namespace Corvel
