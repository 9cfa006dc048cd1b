#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the user-quality tiers.
struct UserQualityConfig : SwitchedFeatureConfig {
    // TODO(sdk/analytics): the fields and their defaults
};

} // namespace Corvel
