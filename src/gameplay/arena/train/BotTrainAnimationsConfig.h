#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the animations of train cars.
struct BotTrainAnimationsConfig : GatedFeatureConfig {
    bool ApplyToBots = true;
    /// Cars step aside for opponents.
    bool CarBendingEnabled = false;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, ApplyToBots, CarBendingEnabled)
};

} // namespace Corvel
