#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the easing-in of early difficulty.
struct EarlyProgressInterpolationConfig : GatedFeatureConfig {
    // TODO(gameplay/bots/tuning): the fields and their defaults
};

} // namespace Corvel
