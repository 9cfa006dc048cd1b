#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the help given early in a match.
struct EarlyProgressAssistConfig : GatedFeatureConfig {
    // TODO(gameplay/bots/tuning): the fields and their defaults
};

} // namespace Corvel
