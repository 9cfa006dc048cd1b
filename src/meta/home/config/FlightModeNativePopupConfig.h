#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the system's connection popups.
struct FlightModeNativePopupConfig : GatedFeatureConfig {
    FlightModeNativePopupConfig() { IsEnabled = true; }

    bool UseV2 = true;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, UseV2)
};

} // namespace Corvel
