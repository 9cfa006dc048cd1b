#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the time without interstitials.
struct FSGracePeriodConfig : SwitchedFeatureConfig {
    // TODO(sdk/ads): the other fields
    int FSDisabledUntilMatch = 3;
    bool IsTimeGraceFsEnabled = true;
    float FSDisabledUntilSecondsPlayed = 60.f;

    CORVEL_DERIVED_FIELDS(SwitchedFeatureConfig, FSDisabledUntilMatch, IsTimeGraceFsEnabled,
                          FSDisabledUntilSecondsPlayed)
};

} // namespace Corvel
