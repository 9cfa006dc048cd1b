#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the adaptive pacing of interstitials.
struct AdaptiveFsFrequencyConfig : GatedFeatureConfig {
    // TODO(sdk/ads): the fields and their defaults
};

} // namespace Corvel
