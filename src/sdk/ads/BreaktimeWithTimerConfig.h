#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the break-time interstitial.
struct BreaktimeWithTimerConfig : GatedFeatureConfig {
    // TODO(sdk/ads): the fields and their defaults
};

} // namespace Corvel
