#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of reflective zone textures.
struct ZonesTexturesReworkConfig : GatedFeatureConfig {
    bool UseReflectiveZones = false;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, UseReflectiveZones)
};

} // namespace Corvel
