#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of countries without upgrades.
struct RemoveCountryUpgradesConfig : GatedFeatureConfig {};

} // namespace Corvel
