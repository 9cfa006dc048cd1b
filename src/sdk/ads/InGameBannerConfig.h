#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the banner during a match.
struct InGameBannerConfig : GatedFeatureConfig {
    // TODO(sdk/ads): the fields and their defaults
};

} // namespace Corvel
