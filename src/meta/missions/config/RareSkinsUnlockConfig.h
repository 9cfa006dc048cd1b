#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of unlocking rare skins.
struct RareSkinsUnlockConfig : GatedFeatureConfig {
    // TODO(meta/missions): the fields and their defaults
};

} // namespace Corvel
