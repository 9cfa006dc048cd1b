#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the shadows in zone corners.
struct ZoneCornerGapsConfig : GatedFeatureConfig {
    // TODO(gameplay/vfx/zones): the fields and their defaults
};

} // namespace Corvel
