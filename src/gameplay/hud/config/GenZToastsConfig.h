#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the slang toasts.
struct GenZToastsConfig : GatedFeatureConfig {
    // TODO(gameplay/hud): the fields and their defaults
};

} // namespace Corvel
