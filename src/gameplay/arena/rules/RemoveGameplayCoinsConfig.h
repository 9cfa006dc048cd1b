#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of matches without coins.
struct RemoveGameplayCoinsConfig : GatedFeatureConfig {};

} // namespace Corvel
