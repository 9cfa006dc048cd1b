#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the players' effects.
struct GameplayVfxConfig : GatedFeatureConfig {
    // TODO(gameplay/vfx/player): the fields and their defaults
    bool IsPlayerVFXEnabled = true;
    float PlayerVFXMinAmount = 28.f;
    float PlayerVFXMaxAmount = 450.f;
    bool IsPaintParticlesEnabled = true;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, IsPlayerVFXEnabled, PlayerVFXMinAmount, PlayerVFXMaxAmount,
                          IsPaintParticlesEnabled)
};

} // namespace Corvel
