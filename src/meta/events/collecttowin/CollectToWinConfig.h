#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the collect-to-win event.
struct CollectToWinConfig : GatedFeatureConfig {
    // TODO(meta/events/collecttowin): the fields and their defaults
};

} // namespace Corvel
