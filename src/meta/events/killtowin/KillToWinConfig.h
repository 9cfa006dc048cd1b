#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the kill-to-win event.
struct KillToWinConfig : GatedFeatureConfig {
    // TODO(meta/events/killtowin): the fields and their defaults
};

} // namespace Corvel
