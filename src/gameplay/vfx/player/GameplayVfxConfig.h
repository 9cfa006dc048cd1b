#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the players' effects.
struct GameplayVfxConfig : GatedFeatureConfig {
    // TODO(gameplay/vfx/player): the fields and their defaults
};

} // namespace Corvel
