#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of projected shadows outside matches.
struct ShadowsExtendedConfig : GatedFeatureConfig {};

} // namespace Corvel
