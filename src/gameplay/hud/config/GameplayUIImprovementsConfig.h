#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The refined counters, kill announcement and milestone bar.
struct GameplayUIImprovementsConfig : GatedFeatureConfig {
    GameplayUIImprovementsConfig() { IsEnabled = true; }

    bool UseNewKillAnnouncement = true;
    bool UseNewKillAndCoinHud = true;
    bool UseNewMilestoneBar = true;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, UseNewKillAnnouncement, UseNewKillAndCoinHud, UseNewMilestoneBar)
};

} // namespace Corvel
