#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the zones' walls and sagged shades.
struct ZoneCornerGapsConfig : GatedFeatureConfig {
    ZoneCornerGapsConfig() { IsEnabled = true; }
};

} // namespace Corvel
