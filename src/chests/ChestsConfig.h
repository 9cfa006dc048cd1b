#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of chests.
struct ChestsConfig : GatedFeatureConfig {
    // TODO(chests): the fields and their defaults
};

} // namespace Corvel
