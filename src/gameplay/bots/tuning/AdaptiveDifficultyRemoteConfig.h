#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of bots that adapt to the player's results.
struct AdaptiveDifficultyRemoteConfig : GatedFeatureConfig {
    // TODO(gameplay/bots/tuning): the fields and their defaults
};

} // namespace Corvel
