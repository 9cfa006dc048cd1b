#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the core sounds of a match.
struct SFXCoreGameplayConfig : SwitchedFeatureConfig {
    // TODO(appservices/audio): the fields and their defaults
};

} // namespace Corvel
