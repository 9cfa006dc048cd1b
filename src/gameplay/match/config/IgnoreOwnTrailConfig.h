#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of ignoring one's own trail.
struct IgnoreOwnTrailConfig : GatedFeatureConfig {
    IgnoreOwnTrailConfig() { IsEnabled = true; }
};

} // namespace Corvel
