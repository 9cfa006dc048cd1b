#pragma once

#include "features/FeatureConfig.h"

#include <string>

namespace Corvel {

/// The remote configuration of unlocking rare skins.
struct RareSkinsUnlockConfig : GatedFeatureConfig {
    // TODO(meta/missions): the other fields and their defaults
    std::string DefaultSkinOverride = "WATERMELON";
    bool RuzuvReplacesCube = false;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, DefaultSkinOverride, RuzuvReplacesCube)
};

} // namespace Corvel
