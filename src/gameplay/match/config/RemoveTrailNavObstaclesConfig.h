#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of trails that do not block path searches.
struct RemoveTrailNavObstaclesConfig : GatedFeatureConfig {
    // TODO(gameplay/match): the fields and their defaults
};

} // namespace Corvel
