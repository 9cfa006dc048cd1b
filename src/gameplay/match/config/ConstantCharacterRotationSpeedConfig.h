#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of turning at a constant speed.
struct ConstantCharacterRotationSpeedConfig : GatedFeatureConfig {
    ConstantCharacterRotationSpeedConfig() { IsEnabled = true; }

    float BotRotationTargetReachRadius = 3.f;
    float RotationSpeedMultiplier = 2.f;
    bool ApplyToPlayer = true;
    bool ApplyToBots = true;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, BotRotationTargetReachRadius, RotationSpeedMultiplier, ApplyToPlayer,
                          ApplyToBots)
};

} // namespace Corvel
