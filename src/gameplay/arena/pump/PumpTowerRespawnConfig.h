#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of respawning at a pump tower.
struct PumpTowerRespawnConfig : GatedFeatureConfig {
    // TODO(gameplay/arena/pump): the fields and their defaults
};

} // namespace Corvel
