#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the light match interface.
struct LightGameplayUIConfig : GatedFeatureConfig {
    // TODO(gameplay/hud): the fields and their defaults
    bool UseWideLevelProgressBar = false;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, UseWideLevelProgressBar)
};

} // namespace Corvel
