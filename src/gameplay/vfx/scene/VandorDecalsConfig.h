#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of ground decals.
struct VandorDecalsConfig : GatedFeatureConfig {
    // TODO(gameplay/vfx/scene): the fields and their defaults
};

} // namespace Corvel
