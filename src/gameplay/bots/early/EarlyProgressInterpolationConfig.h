#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the flattered share in the first countries.
struct EarlyProgressInterpolationConfig : GatedFeatureConfig {
    /// One entry for each of those countries: a real share, and what it is shown as, both 0..1.
    FixedArray<float> FakePercentMidRealList;
    FixedArray<float> FakePercentMidShownList;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, FakePercentMidRealList, FakePercentMidShownList)
};

} // namespace Corvel
