#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of pickups drawn to the player.
struct PickupMagnetizationConfig : GatedFeatureConfig {
    // TODO(gameplay/match): the fields and their defaults
};

} // namespace Corvel
