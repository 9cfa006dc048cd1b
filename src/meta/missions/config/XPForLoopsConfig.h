#pragma once

#include "economy/IEconomyFeature.h"
#include "features/FeatureConfig.h"

#include <string>
#include <vector>

namespace Corvel {

/// The remote configuration of XP for closed loops, which then pay no coins.
struct XPForLoopsConfig : GatedFeatureConfig, IEconomyFeature {
    XPForLoopsConfig() { IsEnabled = true; }

    /// Its quantity is the XP for one unit of captured area.
    std::string ZoneCreationTap = "xp_01";
    /// From the captured area, or else from the captured percent.
    bool UseAreaBasedXP = true;
    /// No XP pickups are tossed, and no XP sound plays.
    bool HidePickupFx = false;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, ZoneCreationTap, UseAreaBasedXP, HidePickupFx)

    std::vector<std::string> DebugTapIds() const override { return {ZoneCreationTap}; }
    std::vector<std::string> DebugSinkIds() const override { return {}; }
};

} // namespace Corvel
