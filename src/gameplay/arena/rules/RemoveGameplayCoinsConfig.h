#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of matches without coins.
struct RemoveGameplayCoinsConfig : GatedFeatureConfig {
    // TODO(gameplay/arena/rules): the fields and their defaults
};

} // namespace Corvel
