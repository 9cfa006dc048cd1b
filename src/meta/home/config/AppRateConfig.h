#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the rating prompt.
struct AppRateConfig : GatedFeatureConfig {
    // TODO(meta/home): the fields and their defaults
};

} // namespace Corvel
