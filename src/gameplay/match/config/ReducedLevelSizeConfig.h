#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of smaller arenas.
struct ReducedLevelSizeConfig : GatedFeatureConfig {
    // TODO(gameplay/match): the fields and their defaults
};

} // namespace Corvel
