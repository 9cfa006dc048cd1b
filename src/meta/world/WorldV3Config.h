#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the world map.
struct WorldV3Config : GatedFeatureConfig {};

} // namespace Corvel
