#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the links in the settings.
struct SocialLinksConfig : FeatureConfig {
    // TODO(meta/home): the fields and their defaults
};

} // namespace Corvel
