#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the gate that asks for a connection.
struct FlightModeConfig : FeatureConfig {
    // TODO(meta/home): the fields and their defaults
    bool FlightModeEnabled = false;
    CORVEL_DERIVED_FIELDS(FeatureConfig, FlightModeEnabled)

    bool GetIsEnabledValue() const override { return FlightModeEnabled; }
};

} // namespace Corvel
