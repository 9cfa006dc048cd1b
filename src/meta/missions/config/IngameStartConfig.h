#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of starting the first session in a match.
struct IngameStartConfig : SwitchedFeatureConfig {
    IngameStartConfig() { IsEnabled = true; }

    /// The player stands still until the first press.
    bool WaitForInput = true;

    CORVEL_DERIVED_FIELDS(SwitchedFeatureConfig, WaitForInput)
};

} // namespace Corvel
