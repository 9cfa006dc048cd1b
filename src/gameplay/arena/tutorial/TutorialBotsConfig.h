#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the tutorial match.
struct TutorialBotsConfig : GatedFeatureConfig {
    // TODO(gameplay/arena/tutorial): the other fields
    bool EnableFSDuringTuto = false;
    int TutoFSGracePeriodRevives = 3;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, EnableFSDuringTuto, TutoFSGracePeriodRevives)
};

} // namespace Corvel
