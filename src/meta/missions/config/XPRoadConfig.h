#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the XP road.
struct XPRoadConfig : GatedFeatureConfig {
    // TODO(meta/missions): the fields and their defaults
    std::string TowerTap = "xp_01";
    std::string KillTap = "xp_02";
    std::string CountryTap = "xp_06";
    std::string ContinentTap = "xp_07";
    std::string InstantWinTap = "xp_07";

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, TowerTap, KillTap, InstantWinTap, CountryTap, ContinentTap)
};

} // namespace Corvel
