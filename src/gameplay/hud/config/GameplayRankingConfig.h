#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the live leaderboard.
struct GameplayRankingConfig : GatedFeatureConfig {
    // TODO(gameplay/hud): the fields and their defaults
};

} // namespace Corvel
