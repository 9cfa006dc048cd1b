#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the arena's rim and of the sea around it.
struct GameplayBordersConfig : GatedFeatureConfig {
    GameplayBordersConfig() { IsEnabled = true; }

    bool UseVisualBorder = true;
    bool UseWaterBackground = false;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, UseVisualBorder, UseWaterBackground)
};

} // namespace Corvel
