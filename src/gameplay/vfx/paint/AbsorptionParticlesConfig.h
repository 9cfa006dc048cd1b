#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of captured paint that flies into its player.
struct AbsorptionParticlesConfig : GatedFeatureConfig {
    AbsorptionParticlesConfig() { IsEnabled = true; }

    bool IsNewAbsorptionEnabled = true;
    bool IsArrivalVfxOnEveryParticle = true;
    bool IsArrivalVfxOnLastParticle = false;
    bool IsArrivalHapticEnabled = true;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, IsNewAbsorptionEnabled, IsArrivalVfxOnEveryParticle,
                          IsArrivalVfxOnLastParticle, IsArrivalHapticEnabled)
};

} // namespace Corvel
