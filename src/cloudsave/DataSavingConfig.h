#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of cloud save.
struct DataSavingConfig : GatedFeatureConfig {
    DataSavingConfig() { IsEnabled = true; }

    /// Seconds of game time between periodic saves; -1 saves only on game events and currency changes.
    int PeriodicSaveCooldownSeconds = 5;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, PeriodicSaveCooldownSeconds)
};

} // namespace Corvel
