#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of a new player's time without interstitials, while adaptive pacing is off.
struct FSGracePeriodConfig : SwitchedFeatureConfig {
    FSGracePeriodConfig() { IsEnabled = true; }

    int FSDisabledUntilMatch = 3;
    /// A long match ends the grace too.
    bool IsTimeGraceFsEnabled = true;
    float FSDisabledUntilSecondsPlayed = 60.f;
    /// Such a match is then interrupted by a break.
    bool HardFSAfterTimePlayed = false;

    CORVEL_DERIVED_FIELDS(SwitchedFeatureConfig, FSDisabledUntilMatch, IsTimeGraceFsEnabled,
                          FSDisabledUntilSecondsPlayed, HardFSAfterTimePlayed)
};

} // namespace Corvel
