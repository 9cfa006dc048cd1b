#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The quieter match screen.
struct LightGameplayUIConfig : GatedFeatureConfig {
    bool UseWhiteTheme = false;
    bool UseWideLevelProgressBar = false;
    /// Accepted from the server, and without effect.
    bool UseSimplifiedLeaderboard = false;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, UseWhiteTheme, UseWideLevelProgressBar, UseSimplifiedLeaderboard)
};

} // namespace Corvel
