#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the train of defeated opponents.
struct EnemyTrainConfig : GatedFeatureConfig {
    // TODO(gameplay/arena/train): the fields and their defaults
};

} // namespace Corvel
