#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// From which game on pump towers stand in the arena.
struct ColorPumpBuildingConfig : GatedFeatureConfig {
    ColorPumpBuildingConfig() {
        IsEnabled = true;
        FirstTimeAppearance = 3;
    }
};

} // namespace Corvel
