#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of bots taking the player's territory.
struct AllowBotTakePlayerTerritoryConfig : GatedFeatureConfig {
    // TODO(gameplay/match): the fields and their defaults
};

} // namespace Corvel
