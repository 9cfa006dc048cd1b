#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the gate that asks for a connection.
struct FlightModeConfig : FeatureConfig {
    bool FlightModeEnabled = true;
    /// So many games may be started offline.
    int AllowedGames = 1;
    bool InGamePopupEnabled = true;
    CORVEL_DERIVED_FIELDS(FeatureConfig, FlightModeEnabled, AllowedGames, InGamePopupEnabled)

    bool GetIsEnabledValue() const override { return FlightModeEnabled; }
};

} // namespace Corvel
