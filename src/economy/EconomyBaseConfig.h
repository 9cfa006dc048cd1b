#pragma once

#include "features/FeatureConfig.h"

#include <string>

namespace Corvel {

/// The remote configuration of rewards and costs, which is laid over the shipped table.
struct EconomyBaseConfig : FeatureConfig {
    EconomyBaseConfig();

    /// An object from id to `CurrencyAmountConfig`.
    std::string CurrencyAmountJson;
    CORVEL_DERIVED_FIELDS(FeatureConfig, CurrencyAmountJson)
};

} // namespace Corvel
