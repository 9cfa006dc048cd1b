#pragma once

#include "online/party/GameModeConfig.h"

namespace Corvel {

/// The remote configuration of the paint brawl mode.
struct PaintBrawlModeConfig : GameModeConfig {
    // TODO(online/party): the fields and their defaults
};

} // namespace Corvel
