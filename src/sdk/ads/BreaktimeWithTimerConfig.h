#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the break-time interstitial.
struct BreaktimeWithTimerConfig : GatedFeatureConfig {
    BreaktimeWithTimerConfig() { IsEnabled = true; }

    /// Seconds of play between breaks.
    float BreaktimeDuration = 105.f;
    float ClockShownDuration = 5.f;
    bool DisableDuringFsGrace = false;
    /// The interstitial comes directly, without the popup that offers a boost.
    bool SimpleBreaktime = false;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, BreaktimeDuration, ClockShownDuration, DisableDuringFsGrace,
                          SimpleBreaktime)
};

} // namespace Corvel
