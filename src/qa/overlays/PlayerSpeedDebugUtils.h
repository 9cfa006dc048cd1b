#pragma once

#include "engine/object/Object.h"

namespace Corvel {

class PlayerSpeedModel;

/// Finds the local player's speed model in whichever match runs: the offline match, else the team battle.
class PlayerSpeedDebugUtils {
public:
    static Handle<PlayerSpeedModel> TryGetLocalSpeedModel();
};

} // namespace Corvel
