#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of steering by a single touch.
struct SingleTouchConfig : GatedFeatureConfig {
    // TODO(gameplay/arena/rules): the fields and their defaults
};

} // namespace Corvel
