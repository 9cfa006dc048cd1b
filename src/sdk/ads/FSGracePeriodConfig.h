#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the time without interstitials.
struct FSGracePeriodConfig : SwitchedFeatureConfig {
    // TODO(sdk/ads): the fields and their defaults
};

} // namespace Corvel
