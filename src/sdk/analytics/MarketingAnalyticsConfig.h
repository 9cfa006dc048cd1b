#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The play minutes and sessions at which a player of the first two days is tagged.
struct MarketingAnalyticsConfig : GatedFeatureConfig {
    MarketingAnalyticsConfig() { IsEnabled = true; }

    int D0TaggedPlaytimeThreshold = 53;
    int D1TaggedPlaytimeThreshold = 80;
    int D0TaggedSessionThreshold = 7;
    int D1TaggedSessionThreshold = 11;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, D0TaggedPlaytimeThreshold, D1TaggedPlaytimeThreshold,
                          D0TaggedSessionThreshold, D1TaggedSessionThreshold)
};

} // namespace Corvel
