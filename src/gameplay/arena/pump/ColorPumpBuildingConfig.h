#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of pump towers.
struct ColorPumpBuildingConfig : GatedFeatureConfig {
    // TODO(gameplay/arena/pump): the fields and their defaults
};

} // namespace Corvel
