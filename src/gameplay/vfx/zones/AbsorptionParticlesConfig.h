#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the particles of absorbed territory.
struct AbsorptionParticlesConfig : GatedFeatureConfig {
    // TODO(gameplay/vfx/zones): the fields and their defaults
};

} // namespace Corvel
