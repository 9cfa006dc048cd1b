#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the sounds of a match.
struct GameplaySoundsConfig : GatedFeatureConfig {
    // TODO(appservices/audio): the fields and their defaults
};

} // namespace Corvel
