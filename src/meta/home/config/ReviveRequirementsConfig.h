#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of when a revive is offered.
struct ReviveRequirementsConfig : GatedFeatureConfig {
    // TODO(meta/home): the fields and their defaults
};

} // namespace Corvel
