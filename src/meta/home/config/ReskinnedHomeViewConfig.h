#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the re-skinned home screen.
struct ReskinnedHomeViewConfig : GatedFeatureConfig {
    ReskinnedHomeViewConfig() { IsEnabled = true; }
};

} // namespace Corvel
