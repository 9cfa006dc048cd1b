#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the glowing country fill.
struct GlowyCountryFillConfig : GatedFeatureConfig {
    // TODO(meta/levelend): the fields and their defaults
};

} // namespace Corvel
