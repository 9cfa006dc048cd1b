#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of projected shadows.
struct RealGameplayShadowsConfig : GatedFeatureConfig {
    // TODO(gameplay/vfx/scene): the fields and their defaults
};

} // namespace Corvel
