#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the offer at the start of a match.
struct EnableStartPowerupsConfig : GatedFeatureConfig {
    EnableStartPowerupsConfig() { IsEnabled = true; }
};

} // namespace Corvel
