#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of passive bots after a revive.
struct PassiveBotsOnReviveConfig : GatedFeatureConfig {
    // TODO(gameplay/arena/rules): the fields and their defaults
};

} // namespace Corvel
