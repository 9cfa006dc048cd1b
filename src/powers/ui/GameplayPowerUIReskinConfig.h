#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the re-skinned power gauge.
struct GameplayPowerUIReskinConfig : GatedFeatureConfig {
    // TODO(powers/ui): the fields and their defaults
};

} // namespace Corvel
