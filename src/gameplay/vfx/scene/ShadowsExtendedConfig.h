#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of shadows on more objects.
struct ShadowsExtendedConfig : GatedFeatureConfig {
    // TODO(gameplay/vfx/scene): the fields and their defaults
};

} // namespace Corvel
