#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of reflective zone textures.
struct ZonesTexturesReworkConfig : GatedFeatureConfig {
    // TODO(gameplay/territory/arena): the fields and their defaults
};

} // namespace Corvel
