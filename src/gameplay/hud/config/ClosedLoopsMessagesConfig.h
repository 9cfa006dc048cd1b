#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the messages for closed loops.
struct ClosedLoopsMessagesConfig : GatedFeatureConfig {
    // TODO(gameplay/hud): the fields and their defaults
};

} // namespace Corvel
