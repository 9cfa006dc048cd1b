#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the speed boost from the train.
struct EnemyTrainSpeedboostConfig : GatedFeatureConfig {
    /// A car that has paid stays in the train, used, instead of leaving it.
    bool ExpendBots = false;
    float TrainSpeedMultiplier = 3.f;
    float TrainMultiplierDuration = 0.35f;
    float BoostTriggerCooldown = 0.2f;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, ExpendBots, TrainSpeedMultiplier, TrainMultiplierDuration,
                          BoostTriggerCooldown)
};

} // namespace Corvel
