#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the refined match interface.
struct GameplayUIImprovementsConfig : GatedFeatureConfig {
    // TODO(gameplay/hud): the fields and their defaults
};

} // namespace Corvel
