#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the live leaderboard.
struct GameplayRankingConfig : GatedFeatureConfig {
    // TODO(gameplay/hud): the fields and their defaults
    bool TransparentUI = true;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, TransparentUI)
};

} // namespace Corvel
