#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the banner outside matches.
struct UIBannerConfig : GatedFeatureConfig {
    // TODO(sdk/ads): the fields and their defaults
};

} // namespace Corvel
