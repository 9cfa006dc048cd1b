#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the lights of the arena's border.
struct BorderLightsConfig : GatedFeatureConfig {};

} // namespace Corvel
