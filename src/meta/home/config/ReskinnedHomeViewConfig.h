#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the re-skinned home screen.
struct ReskinnedHomeViewConfig : GatedFeatureConfig {
    // TODO(meta/home): the fields and their defaults
};

} // namespace Corvel
