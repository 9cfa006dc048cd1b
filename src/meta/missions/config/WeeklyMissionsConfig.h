#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of weekly missions.
struct WeeklyMissionsConfig : GatedFeatureConfig {
    // TODO(meta/missions): the fields and their defaults
};

} // namespace Corvel
