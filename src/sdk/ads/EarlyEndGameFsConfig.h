#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the early end-of-match interstitial.
struct EarlyEndGameFsConfig : GatedFeatureConfig {
    // TODO(sdk/ads): the fields and their defaults
};

} // namespace Corvel
