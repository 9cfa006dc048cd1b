#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the platform's games service.
struct GameCenterConfig : GatedFeatureConfig {
    GameCenterConfig() { IsEnabled = true; }
};

} // namespace Corvel
