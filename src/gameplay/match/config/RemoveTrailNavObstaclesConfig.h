#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of trails that do not block path searches.
struct RemoveTrailNavObstaclesConfig : GatedFeatureConfig {};

} // namespace Corvel
