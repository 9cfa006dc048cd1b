#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the filling of gaps at the arena's border.
struct GameplayBordersConfig : GatedFeatureConfig {
    // TODO(gameplay/arena/borders): the fields and their defaults
};

} // namespace Corvel
