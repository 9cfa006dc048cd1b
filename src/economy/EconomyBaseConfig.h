#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of rewards and costs.
struct EconomyBaseConfig : FeatureConfig {
    // TODO(economy): the fields and their defaults
};

} // namespace Corvel
