#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the party trophies leaderboard.
struct PartyLeaderboardsConfig : GatedFeatureConfig {
    // TODO(social/partyleaderboards): the fields and their defaults
};

} // namespace Corvel
