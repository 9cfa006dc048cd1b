#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the adaptive pacing of interstitials. Times are in seconds; -1 switches a limit off.
struct AdaptiveFsFrequencyConfig : GatedFeatureConfig {
    int FSFirstSessionGracePeriod = 60;
    int FSSessionGracePeriod = 30;
    int FSPostRVCooldown = 60;
    int FSMinGameDuration = 0;
    /// The countdown of the break time.
    int FSDuringGameInterval = 105;
    /// Added to the cooldown for each interstitial of the session.
    int FSCooldownIncrement = 0;
    int FSCooldownStart = 30;
    int FSCooldownFloor = -1;
    int FSCooldownCeiling = -1;
    /// The clock runs only during matches.
    bool FSTimerGameplayOnly = false;
    int FSSessionImpressionCap = -1;
    int FSDayImpressionCap = -1;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, FSFirstSessionGracePeriod, FSSessionGracePeriod, FSPostRVCooldown,
                          FSMinGameDuration, FSDuringGameInterval, FSCooldownIncrement, FSCooldownStart,
                          FSCooldownFloor, FSCooldownCeiling, FSTimerGameplayOnly, FSSessionImpressionCap,
                          FSDayImpressionCap)
};

} // namespace Corvel
