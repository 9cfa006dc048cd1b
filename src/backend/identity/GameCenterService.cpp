#include "backend/identity/GameCenterService.h"

#include "core/logging/VandorLogger.h"

namespace Corvel {

void GameCenterService::OnGameCenterAuthenticated(bool isAuthenticated) {
    if (!isAuthenticated) {
        VandorLogger::LogWarning("[GameCenterService] Game Center authentication failed", LogCategory::General);
    }
}

} // namespace Corvel
