#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the screen after a match.
struct LevelEndConfig : FeatureConfig {
    /// With nothing to claim, the screen leaves without waiting for a tap.
    bool AutoNavigate = false;
    bool IsSkippable = true;
    /// For each percent painted beyond what the country needed.
    int OverfillCoinsPerPercent = 5;

    CORVEL_DERIVED_FIELDS(FeatureConfig, AutoNavigate, IsSkippable, OverfillCoinsPerPercent)
};

} // namespace Corvel
