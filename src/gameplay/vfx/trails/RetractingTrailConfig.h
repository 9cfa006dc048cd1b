#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of trails that retract.
struct RetractingTrailConfig : GatedFeatureConfig {
    // TODO(gameplay/vfx/trails): the fields and their defaults
};

} // namespace Corvel
