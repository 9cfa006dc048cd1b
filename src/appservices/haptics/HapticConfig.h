#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of haptics.
struct HapticConfig : GatedFeatureConfig {
    // TODO(appservices/haptics): the fields and their defaults
};

} // namespace Corvel
