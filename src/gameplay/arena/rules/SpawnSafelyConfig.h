#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of safe spawning.
struct SpawnSafelyConfig : GatedFeatureConfig {
    // TODO(gameplay/arena/rules): the fields and their defaults
};

} // namespace Corvel
