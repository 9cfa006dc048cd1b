#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of safe spawning.
struct SpawnSafelyConfig : GatedFeatureConfig {
    /// Sends the bots home when the local player spawns.
    bool BotsBackToZone = false;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, BotsBackToZone)
};

} // namespace Corvel
