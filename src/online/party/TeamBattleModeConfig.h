#pragma once

#include "online/party/GameModeConfig.h"

namespace Corvel {

/// The remote configuration of the online team battle mode.
struct TeamBattleModeConfig : GameModeConfig {
    TeamBattleModeConfig() {
        GameMode = MultiplayerGameMode::TeamBattle;
        Priority = 1;
        MapsJson = R"([{"sh":"circle_128","size":24,"w":100,"p":6}])";
        EdgeSlideEnabled = true;
        FriendlyBotHandicap = 1.f;
    }

    /// The share of the arena, in percent, that wins a team its battle.
    int WinTerritoryPercent = 65;
    /// A killed player leaves a grave where he died, and a teammate who reaches it brings him back there.
    bool ReviveEnabled = false;
    CORVEL_DERIVED_FIELDS(GameModeConfig, WinTerritoryPercent, ReviveEnabled)
};

} // namespace Corvel
