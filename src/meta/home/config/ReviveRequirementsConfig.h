#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of when a revive is offered.
struct ReviveRequirementsConfig : GatedFeatureConfig {
    // TODO(meta/home): the other fields
    int PaintPercentMin = 30;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, PaintPercentMin)
};

} // namespace Corvel
