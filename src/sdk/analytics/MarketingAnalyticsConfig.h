#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the marketing events of the first days.
struct MarketingAnalyticsConfig : GatedFeatureConfig {
    // TODO(sdk/analytics): the fields and their defaults
};

} // namespace Corvel
