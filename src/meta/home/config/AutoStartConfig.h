#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of starting the next match unasked.
struct AutoStartConfig : GatedFeatureConfig {
    // TODO(meta/home): the fields and their defaults
};

} // namespace Corvel
