/*
 * Detects that the gameplay scene's services are not registered, and switches to the default game
 * mode to bring them back.
 */
#include "meta/home/HomeSceneRecovery.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/signals/GameMode.h"
#include "engine/data/Enum.h"
#include "gameplay/match/GameManager.h"

namespace Corvel {

bool HomeSceneRecovery::NeedsRecovery() {
    return !ServiceController::IsRegistered(ServiceControllerIds::SceneGameplay);
}

void HomeSceneRecovery::Request() {
    const auto game = ServiceController::Get<GameManager>();
    VandorLogger::LogWarning("Home requested while the Gameplay scene is not loaded. CurrentGameMode: " +
                             Enum::Name(game->CurrentGameMode()));
    // The mode is logged before this call, since the switch replaces it.
    game->SetGameModeWithTransition(GameMode::Default);
}

} // namespace Corvel
