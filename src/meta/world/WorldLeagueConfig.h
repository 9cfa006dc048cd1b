#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the world league.
struct WorldLeagueConfig : GatedFeatureConfig {
    // TODO(meta/world): the fields and their defaults
};

} // namespace Corvel
