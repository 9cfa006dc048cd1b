#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of XP for closed loops.
struct XPForLoopsConfig : GatedFeatureConfig {
    // TODO(meta/missions): the fields and their defaults
};

} // namespace Corvel
