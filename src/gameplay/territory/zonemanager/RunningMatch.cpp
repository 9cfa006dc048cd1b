/*
 * Answers questions about the running game by looking up `GameManager` anew on each call, with a
 * fallback when that service is absent.
 */
#include "gameplay/territory/zonemanager/RunningMatch.h"

#include "core/services/ServiceController.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/GameplayController.h"

namespace Corvel::RunningMatch {

Handle<GameplayController> Offline() {
    const auto game = ServiceController::TryGet<GameManager>();
    return game ? game->CurrentGameModeController().As<GameplayController>() : nullptr;
}

GameMode Mode() {
    const auto game = ServiceController::TryGet<GameManager>();
    // Without a manager this reads the same as the default mode; `IsInGame` is false in that case.
    return game ? game->CurrentGameMode() : GameMode::Default;
}

bool IsInGame() {
    const auto game = ServiceController::TryGet<GameManager>();
    return game && game->IsInGame();
}

} // namespace Corvel::RunningMatch
