#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of video buttons that follow availability.
struct RvUxImprovementsConfig : GatedFeatureConfig {};

} // namespace Corvel
