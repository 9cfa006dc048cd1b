#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the chapter mode.
struct ChaptersV1Config : GatedFeatureConfig {
    // TODO(meta/chapters): the fields and their defaults
};

} // namespace Corvel
