#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of bots taking the player's territory.
struct AllowBotTakePlayerTerritoryConfig : GatedFeatureConfig {
    AllowBotTakePlayerTerritoryConfig() { IsEnabled = true; }
};

} // namespace Corvel
