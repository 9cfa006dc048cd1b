#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the speed limit.
struct SpeedCapConfig : GatedFeatureConfig {
    SpeedCapConfig() { IsEnabled = true; }

    /// Kills beyond this add no speed.
    int MaxKillCount = 20;
    float UniversalSpeedCapUnit = 50.f;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, MaxKillCount, UniversalSpeedCapUnit)
};

} // namespace Corvel
