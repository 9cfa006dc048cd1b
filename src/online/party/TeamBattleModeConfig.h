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
    CORVEL_DERIVED_FIELDS(GameModeConfig, WinTerritoryPercent)
};

} // namespace Corvel
