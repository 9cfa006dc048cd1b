#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The banner during an offline match.
struct InGameBannerConfig : GatedFeatureConfig {
    InGameBannerConfig() { IsEnabled = true; }
};

} // namespace Corvel
