#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// Switches on the sounds of spawning and of riding the arena's edge.
struct GameplaySoundsConfig : GatedFeatureConfig {};

} // namespace Corvel
