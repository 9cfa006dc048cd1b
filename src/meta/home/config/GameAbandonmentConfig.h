#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of leaving a match.
struct GameAbandonmentConfig : GatedFeatureConfig {
    // TODO(meta/home): the fields and their defaults
};

} // namespace Corvel
