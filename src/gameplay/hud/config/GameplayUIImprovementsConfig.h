#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the refined match interface.
struct GameplayUIImprovementsConfig : GatedFeatureConfig {
    // TODO(gameplay/hud): the fields and their defaults
    bool UseNewMilestoneBar = true;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, UseNewMilestoneBar)
};

} // namespace Corvel
