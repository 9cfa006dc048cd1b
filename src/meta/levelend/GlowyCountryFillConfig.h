#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the glowing country fill.
struct GlowyCountryFillConfig : GatedFeatureConfig {};

} // namespace Corvel
