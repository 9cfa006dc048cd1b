#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the gating of path requests.
struct GameplayCostMitigationConfig : GatedFeatureConfig {
    // TODO(gameplay/match): the fields and their defaults
};

} // namespace Corvel
