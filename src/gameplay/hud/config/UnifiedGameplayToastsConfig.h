#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the unified match toasts.
struct UnifiedGameplayToastsConfig : GatedFeatureConfig {
    // TODO(gameplay/hud): the fields and their defaults
};

} // namespace Corvel
