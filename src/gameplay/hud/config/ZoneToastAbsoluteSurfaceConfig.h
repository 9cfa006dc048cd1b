#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// A loop's tier goes by its area in world units, whatever the size of the arena.
struct ZoneToastAbsoluteSurfaceConfig : GatedFeatureConfig {
    float SurfaceThresholdSmall = 80.f;
    float SurfaceThresholdMedium = 130.f;
    float SurfaceThresholdLarge = 260.f;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, SurfaceThresholdSmall, SurfaceThresholdMedium, SurfaceThresholdLarge)
};

} // namespace Corvel
