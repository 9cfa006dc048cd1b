#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// Percentages and experience no longer float over the match.
struct GameplayToastsReductionConfig : GatedFeatureConfig {
    bool ShouldRemoveKillToast = false;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, ShouldRemoveKillToast)
};

} // namespace Corvel
