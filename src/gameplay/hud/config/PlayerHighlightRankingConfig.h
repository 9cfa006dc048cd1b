#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The leaderboard celebrates the player's climb.
struct PlayerHighlightRankingConfig : GatedFeatureConfig {
    PlayerHighlightRankingConfig() { IsEnabled = true; }

    bool UseSportyStyle = true;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, UseSportyStyle)
};

} // namespace Corvel
