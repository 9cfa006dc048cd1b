#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the difficulty of each level.
struct DifficultyTuningSystemConfig : GatedFeatureConfig {
    // TODO(gameplay/bots/tuning): the fields and their defaults
};

} // namespace Corvel
