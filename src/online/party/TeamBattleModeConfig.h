#pragma once

#include "online/party/GameModeConfig.h"

namespace Corvel {

/// The remote configuration of the online team battle mode.
struct TeamBattleModeConfig : GameModeConfig {
    // TODO(online/party): the fields and their defaults
};

} // namespace Corvel
