#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the disposal of hidden banners.
struct DestroyBannersWhenHiddenConfig : GatedFeatureConfig {
    // TODO(sdk/ads): the fields and their defaults
};

} // namespace Corvel
