#pragma once

#include "online/party/GameModeConfig.h"

namespace Corvel {

/// The remote configuration of the paint brawl mode, the party's free-for-all.
struct PaintBrawlModeConfig : GameModeConfig {
    PaintBrawlModeConfig() { GameMode = MultiplayerGameMode::PaintBrawl; }
};

} // namespace Corvel
