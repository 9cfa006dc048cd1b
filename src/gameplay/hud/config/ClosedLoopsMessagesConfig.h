#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// A closed loop is praised in words, in one of three tiers, in place of its percentage.
struct ClosedLoopsMessagesConfig : GatedFeatureConfig {
    ClosedLoopsMessagesConfig() { IsEnabled = true; }

    /// The lowest tier that has a sound; 0 for none.
    int MinAudioGroup = 1;
    bool Localized = true;
    bool UseTopPosition = false;
    bool PlayToastWithKillToast = true;
    float SurfaceThresholdSmall = 3.f;
    float SurfaceThresholdMedium = 5.f;
    float SurfaceThresholdLarge = 10.f;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, MinAudioGroup, Localized, UseTopPosition, PlayToastWithKillToast,
                          SurfaceThresholdSmall, SurfaceThresholdMedium, SurfaceThresholdLarge)
};

} // namespace Corvel
