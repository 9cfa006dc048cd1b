#pragma once

#include "core/signals/GameMode.h"
#include "engine/object/Object.h"

namespace Corvel {
class GameplayController;
}

/// What territory asks of the game mode that is running.
namespace Corvel::RunningMatch {

/// Empty in the other modes.
Handle<GameplayController> Offline();
bool IsInGame();
GameMode Mode();

} // namespace Corvel::RunningMatch
