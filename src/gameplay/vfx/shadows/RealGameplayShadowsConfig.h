#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of projected shadows.
struct RealGameplayShadowsConfig : GatedFeatureConfig {
    RealGameplayShadowsConfig() { IsEnabled = true; }

    bool ApplyToBots = true;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, ApplyToBots)
};

} // namespace Corvel
