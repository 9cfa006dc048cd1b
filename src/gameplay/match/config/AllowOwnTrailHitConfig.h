#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of crossing one's own trail.
struct AllowOwnTrailHitConfig : GatedFeatureConfig {
    // TODO(gameplay/match): the fields and their defaults
};

} // namespace Corvel
