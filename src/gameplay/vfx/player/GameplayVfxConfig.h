#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the players' effects.
struct GameplayVfxConfig : GatedFeatureConfig {
    GameplayVfxConfig() { IsEnabled = true; }

    bool IsKillToastsEnabled = true;
    bool IsToastsRepositioning = false;
    bool IsPlayerVFXEnabled = true;
    /// The captured areas that part a small closing effect from a medium one, and that from a big one.
    float PlayerVFXMinAmount = 28.f;
    float PlayerVFXMaxAmount = 450.f;
    bool IsPaintParticlesEnabled = true;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, IsKillToastsEnabled, IsToastsRepositioning, IsPlayerVFXEnabled,
                          PlayerVFXMinAmount, PlayerVFXMaxAmount, IsPaintParticlesEnabled)
};

} // namespace Corvel
