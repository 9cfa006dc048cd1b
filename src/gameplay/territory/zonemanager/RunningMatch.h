#pragma once

#include "engine/object/Object.h"

namespace Corvel {
class GameplayController;
}

/// What territory asks of the game mode that is running.
namespace Corvel::RunningMatch {

/// Empty in the other modes.
Handle<GameplayController> Offline();
bool IsInGame();

} // namespace Corvel::RunningMatch
