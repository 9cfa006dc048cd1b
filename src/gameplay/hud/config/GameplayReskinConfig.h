#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The re-skinned match screen.
struct GameplayReskinConfig : GatedFeatureConfig {
    bool RadialFillbar = false;
    bool RemoveDecimals = false;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, RadialFillbar, RemoveDecimals)
};

} // namespace Corvel
