#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of daily missions and achievements.
struct MissionsV2Config : GatedFeatureConfig {
    // TODO(meta/missions): the fields and their defaults
};

} // namespace Corvel
