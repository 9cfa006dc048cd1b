#pragma once

#include "features/FeatureConfig.h"

#include <vector>

namespace Corvel {

/// The remote configuration of shorter matches.
struct ShorterGameplayConfig : GatedFeatureConfig {
    ShorterGameplayConfig() { IsEnabled = true; }

    /// A bot's respawn then goes ahead only by chance.
    bool LessRespawn = true;
    float ChanceToRespawn = 0.5f;

    // Delivered by the server, and not read.
    bool GrowingPlayers = false;
    float SizeCap = 3.5f;
    float PercentageStep = 10.f;
    bool Timer = false;
    int Duration = 120;
    int OfferedDuration = 60;
    std::vector<int> GemCostArray{15, 30, 45, 60, 75};
    bool FirstForRV = true;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, LessRespawn, ChanceToRespawn, GrowingPlayers, SizeCap, PercentageStep,
                          Timer, Duration, OfferedDuration, GemCostArray, FirstForRV)
};

} // namespace Corvel
