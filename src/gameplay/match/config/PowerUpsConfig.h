#pragma once

#include "economy/IEconomyFeature.h"
#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the player's power-ups.
struct PowerUpsConfig : GatedFeatureConfig, IEconomyFeature {
    PowerUpsConfig() {
        IsEnabled = true;
        FirstTimeAppearance = 8;
    }

    /// The home screen offers a bigger start only while this is -1.
    int ForceHideStartBiggerAfter = -1;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, ForceHideStartBiggerAfter)
};

} // namespace Corvel
