#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of taking a victim's territory.
struct TakeTerritoryWhenKillingConfig : GatedFeatureConfig {
    TakeTerritoryWhenKillingConfig() { IsEnabled = true; }
};

} // namespace Corvel
