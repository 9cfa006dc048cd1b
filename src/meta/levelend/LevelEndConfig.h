#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the screen after a match.
struct LevelEndConfig : FeatureConfig {
    // TODO(meta/levelend): the fields and their defaults
};

} // namespace Corvel
