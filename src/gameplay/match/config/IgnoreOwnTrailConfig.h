#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of ignoring one's own trail.
struct IgnoreOwnTrailConfig : GatedFeatureConfig {
    // TODO(gameplay/match): the fields and their defaults
};

} // namespace Corvel
