#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// Whether the game vibrates at all, and whether a new player starts with vibration on.
struct HapticConfig : GatedFeatureConfig {
    HapticConfig() { IsEnabled = true; }

    /// The desktop takes the first.
    bool AndroidEnabledByDefault = true;
    bool IosEnabledByDefault = true;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, AndroidEnabledByDefault, IosEnabledByDefault)
};

} // namespace Corvel
