#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the soft bodies of zones.
struct SoftbodyConfig : GatedFeatureConfig {
    SoftbodyConfig() { IsEnabled = true; }
};

} // namespace Corvel
