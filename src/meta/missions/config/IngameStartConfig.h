#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of starting the first session in a match.
struct IngameStartConfig : SwitchedFeatureConfig {
    // TODO(meta/missions): the fields and their defaults
};

} // namespace Corvel
