#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the train of defeated opponents. Off, cars still join, but the train is not hidden when
/// its owner dies, nor shown again after a tower.
struct EnemyTrainConfig : GatedFeatureConfig {
    EnemyTrainConfig() { IsEnabled = true; }

    // Configurations may carry these; nothing reads them.
    float BaseRadius = 6.66f;
    float RadiusIncrementPerEnemy = 0.3f;
    int MaximumEnemiesConsumption = 10;
    bool UseFakeZone = true;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, BaseRadius, RadiusIncrementPerEnemy, MaximumEnemiesConsumption,
                          UseFakeZone)
};

} // namespace Corvel
