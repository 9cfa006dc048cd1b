#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of ground decals.
struct VandorDecalsConfig : GatedFeatureConfig {
    /// A pattern on the land itself, in place of scattered decals.
    bool UsePattern = false;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, UsePattern)
};

} // namespace Corvel
