#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of trails that retract. Nothing reads it yet.
struct RetractingTrailConfig : GatedFeatureConfig {};

} // namespace Corvel
