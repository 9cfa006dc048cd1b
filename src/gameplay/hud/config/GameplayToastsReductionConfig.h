#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of fewer match toasts.
struct GameplayToastsReductionConfig : GatedFeatureConfig {
    // TODO(gameplay/hud): the fields and their defaults
};

} // namespace Corvel
