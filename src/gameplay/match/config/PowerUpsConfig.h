#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the player's power-ups.
struct PowerUpsConfig : GatedFeatureConfig {
    // TODO(gameplay/match): the fields and their defaults
};

} // namespace Corvel
