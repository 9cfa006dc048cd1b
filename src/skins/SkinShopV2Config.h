#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the skin shop.
struct SkinShopV2Config : GatedFeatureConfig {
    // TODO(skins): the fields and their defaults
};

} // namespace Corvel
