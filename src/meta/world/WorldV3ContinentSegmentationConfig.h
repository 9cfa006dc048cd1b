#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of unlocking the world by continent.
struct WorldV3ContinentSegmentationConfig : GatedFeatureConfig {};

} // namespace Corvel
