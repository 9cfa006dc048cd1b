#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// Shows the reskinned power gauge in place of the classic one.
struct GameplayPowerUIReskinConfig : GatedFeatureConfig {
    GameplayPowerUIReskinConfig() { IsEnabled = true; }
};

} // namespace Corvel
