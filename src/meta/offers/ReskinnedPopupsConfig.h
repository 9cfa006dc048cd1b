#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the re-skinned popups.
struct ReskinnedPopupsConfig : GatedFeatureConfig {
    // TODO(meta/offers): the fields and their defaults
};

} // namespace Corvel
