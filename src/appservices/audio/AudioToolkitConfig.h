#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of sound effects.
struct AudioToolkitConfig : GatedFeatureConfig {
    // TODO(appservices/audio): the fields and their defaults
};

} // namespace Corvel
