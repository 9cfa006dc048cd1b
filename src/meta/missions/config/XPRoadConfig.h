#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the XP road.
struct XPRoadConfig : GatedFeatureConfig {
    // TODO(meta/missions): the fields and their defaults
};

} // namespace Corvel
