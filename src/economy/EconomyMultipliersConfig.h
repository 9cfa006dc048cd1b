#pragma once

#include "features/FeatureConfig.h"

#include <string>

namespace Corvel {

/// The remote configuration of the multipliers of rewards and costs.
struct EconomyMultipliersConfig : FeatureConfig {
    /// An array of `EconomyMultiplier`.
    std::string MultiplierJson;
    CORVEL_DERIVED_FIELDS(FeatureConfig, MultiplierJson)
};

} // namespace Corvel
