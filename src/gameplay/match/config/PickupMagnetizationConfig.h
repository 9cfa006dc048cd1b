#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of pickups drawn to the player.
struct PickupMagnetizationConfig : GatedFeatureConfig {
    PickupMagnetizationConfig() { IsEnabled = true; }

    float Range = 5.f;
    /// The seconds of a flight.
    float Duration = 0.5f;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, Range, Duration)
};

} // namespace Corvel
