#pragma once

#include "online/party/GameModeConfig.h"

namespace Corvel {

/// The remote configuration of the online team battle mode.
struct TeamBattleModeConfig : GameModeConfig {
    TeamBattleModeConfig() {
        GameMode = MultiplayerGameMode::TeamBattle;
        Priority = 1;
    }
    // TODO(online/party): the fields and their defaults
};

} // namespace Corvel
