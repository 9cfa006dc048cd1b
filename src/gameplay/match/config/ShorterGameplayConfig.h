#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of shorter matches.
struct ShorterGameplayConfig : GatedFeatureConfig {
    // TODO(gameplay/match): the fields and their defaults
};

} // namespace Corvel
