#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of crossing one's own trail.
struct AllowOwnTrailHitConfig : GatedFeatureConfig {
    AllowOwnTrailHitConfig() { IsEnabled = true; }

    /// Automated play turns it on, and the player debugger can turn it off.
    bool GetIsEnabledValue() const override;
};

} // namespace Corvel
