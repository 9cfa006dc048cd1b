#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the speed limit.
struct SpeedCapConfig : GatedFeatureConfig {
    // TODO(gameplay/arena/rules): the fields and their defaults
};

} // namespace Corvel
