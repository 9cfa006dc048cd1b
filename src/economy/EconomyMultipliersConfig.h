#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the multipliers of rewards and costs.
struct EconomyMultipliersConfig : FeatureConfig {
    // TODO(economy): the fields and their defaults
};

} // namespace Corvel
