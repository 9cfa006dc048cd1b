#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The banner outside matches.
struct UIBannerConfig : GatedFeatureConfig {};

} // namespace Corvel
