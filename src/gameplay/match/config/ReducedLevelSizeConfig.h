#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of smaller arenas.
struct ReducedLevelSizeConfig : GatedFeatureConfig {
    ReducedLevelSizeConfig() { IsEnabled = true; }

    /// One scale for every country.
    bool UniformScale = false;
    float UniformMultiplier = 0.4f;
    /// The scales of the smallest and the largest countries.
    float RangeMultiplierMin = 0.25f;
    float RangeMultiplierMax = 1.25f;
    /// Changes to the range below once `FirstTimeAppearance` countries are conquered.
    bool IsLevelBasedFta = false;
    float LevelRangeMultiplierMin = 0.25f;
    float LevelRangeMultiplierMax = 0.75f;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, UniformScale, UniformMultiplier, RangeMultiplierMin, RangeMultiplierMax,
                          IsLevelBasedFta, LevelRangeMultiplierMin, LevelRangeMultiplierMax)
};

} // namespace Corvel
