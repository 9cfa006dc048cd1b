#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of when a revive is offered.
struct ReviveRequirementsConfig : GatedFeatureConfig {
    ReviveRequirementsConfig() { IsEnabled = true; }

    int PaintPercentMin = 30;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, PaintPercentMin)
};

} // namespace Corvel
