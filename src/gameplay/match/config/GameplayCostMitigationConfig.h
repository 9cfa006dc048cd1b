#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the gating of path requests.
struct GameplayCostMitigationConfig : GatedFeatureConfig {
    bool GateMenuPathfinding = true;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, GateMenuPathfinding)
};

} // namespace Corvel
