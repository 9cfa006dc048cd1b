#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// What the configurations of the online modes share.
struct GameModeConfig : GatedFeatureConfig {
    // TODO(online/party): the other fields and their defaults
    /// Party trophies for the first and the last place of a match.
    int TrophiesFirst = 9;
    int TrophiesLast = 3;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, TrophiesFirst, TrophiesLast)
};

} // namespace Corvel
