#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of how many play by default. It is read whether or not it is enabled.
struct LimitBotsConfig : GatedFeatureConfig {
    LimitBotsConfig() { IsEnabled = true; }

    int LimitBots_Min = 6;
    int LimitBots_Max = 14;
    int LimitBots_LevelsPerAddedBot = 2;
    /// Until a country is conquered, opponents come with the percent that is filled.
    bool OpponentIntroduction = false;
    /// Ascending.
    FixedArray<int> PercentageSteps{0, 20, 40, 60};
    /// From each of those steps on.
    FixedArray<int> Opponents{2, 3, 4, 5};
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, LimitBots_Min, LimitBots_Max, LimitBots_LevelsPerAddedBot,
                          OpponentIntroduction, PercentageSteps, Opponents)

    int CountForGames(int gamesPlayed) const;
    int OpponentsForFill(int percent) const;
};

} // namespace Corvel
