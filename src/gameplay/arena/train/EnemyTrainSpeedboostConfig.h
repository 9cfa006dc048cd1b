#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the speed boost from the train.
struct EnemyTrainSpeedboostConfig : GatedFeatureConfig {
    // TODO(gameplay/arena/train): the fields and their defaults
    bool ExpendBots = false;
};

} // namespace Corvel
