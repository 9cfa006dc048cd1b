#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the prizes along the progress bar.
struct GameplayMilestonesConfig : GatedFeatureConfig {
    // TODO(gameplay/hud/milestones): the fields and their defaults
};

} // namespace Corvel
