#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of when a match counts as won.
struct VictoryConfig : FeatureConfig {
    float VictoryPercentage = 98.5f;
    CORVEL_DERIVED_FIELDS(FeatureConfig, VictoryPercentage)
};

} // namespace Corvel
