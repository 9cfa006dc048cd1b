#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// Options of the classic leaderboard, and of the bar above it.
struct GameplayRankingConfig : GatedFeatureConfig {
    GameplayRankingConfig() { IsEnabled = true; }

    bool NoColors = false;
    bool NoDecimals = false;
    bool ShowPercentageInTopBar = false;
    bool TransparentUI = true;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, NoColors, NoDecimals, ShowPercentageInTopBar, TransparentUI)
};

} // namespace Corvel
