#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// How long the bots leave a revived player alone.
struct PassiveBotsOnReviveConfig : GatedFeatureConfig {
    float PassiveAfterReviveSeconds = 15.f;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, PassiveAfterReviveSeconds)
};

} // namespace Corvel
