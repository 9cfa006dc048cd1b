#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// Floating texts and zone toasts share one place on the screen.
struct UnifiedGameplayToastsConfig : GatedFeatureConfig {
    bool UseTopPosition = false;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, UseTopPosition)
};

} // namespace Corvel
