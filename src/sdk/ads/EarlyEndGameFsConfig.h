#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// When on, the interstitial after a bonus game comes before its end animation.
struct EarlyEndGameFsConfig : GatedFeatureConfig {
    EarlyEndGameFsConfig() { IsEnabled = true; }
};

} // namespace Corvel
