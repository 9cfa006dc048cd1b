#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of sparks along the arena's edge.
struct MapEdgeSparksVfxConfig : GatedFeatureConfig {
    // TODO(gameplay/arena/edge): the fields and their defaults
};

} // namespace Corvel
