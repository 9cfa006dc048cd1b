#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the animations of train cars.
struct BotTrainAnimationsConfig : GatedFeatureConfig {
    // TODO(gameplay/arena/train): the fields and their defaults
};

} // namespace Corvel
