#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the tutorial match.
struct TutorialBotsConfig : GatedFeatureConfig {
    // TODO(gameplay/arena/tutorial): the fields and their defaults
};

} // namespace Corvel
