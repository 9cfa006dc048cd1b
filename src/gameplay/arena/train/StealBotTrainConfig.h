#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of stealing a bot's train.
struct StealBotTrainConfig : GatedFeatureConfig {
    // TODO(gameplay/arena/train): the fields and their defaults
};

} // namespace Corvel
