#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the balance of spawn positions.
struct SpawnBalanceConfig : GatedFeatureConfig {
    // TODO(gameplay/match): the fields and their defaults
};

} // namespace Corvel
