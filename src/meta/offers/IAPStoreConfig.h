#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the shop.
struct IAPStoreConfig : GatedFeatureConfig {
    // TODO(meta/offers): the fields and their defaults
};

} // namespace Corvel
