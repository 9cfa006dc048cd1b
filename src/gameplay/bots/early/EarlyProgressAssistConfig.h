#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the progress that is quietly added after a weak game in the first countries.
struct EarlyProgressAssistConfig : GatedFeatureConfig {
    int UntilXCountriesCompleted = 1;
    int HiddenPercentAdd = 15;
    /// A game up to this percent is a weak one.
    int AddPercentThreshold = 10;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, UntilXCountriesCompleted, HiddenPercentAdd, AddPercentThreshold)
};

} // namespace Corvel
