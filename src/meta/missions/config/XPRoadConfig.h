#pragma once

#include "economy/IEconomyFeature.h"
#include "features/FeatureConfig.h"

#include <string>
#include <vector>

namespace Corvel {

/// The remote configuration of the XP road: how much XP each step asks for, and the economy rewards behind each source
/// of XP. Every tap names a reward of the economy.
struct XPRoadConfig : GatedFeatureConfig, IEconomyFeature {
    XPRoadConfig() { IsEnabled = true; }

    float XPRequirementBase = 600.f;
    float XPRequirementMultiplier = 1.2f;
    /// Kept for older configurations; nothing reads it.
    bool ButtonInTop = false;
    /// Countries to conquer before the road shows, unless the player already has XP.
    int LevelsCompletedFTA = 1;
    // The rewards of steps whose index is 0, 1 and 2 more than a multiple of 3. Empty for none.
    std::string Rankup01Tap;
    std::string Rankup02Tap;
    std::string Rankup03Tap;
    /// Per 5 percent of painted area.
    std::string PaintTap = "xp_01";
    std::string KillTap = "xp_02";
    std::string TowerTap = "xp_01";
    std::string PowerupUpgradeTap = "xp_04";
    std::string CountryTap = "xp_06";
    std::string ContinentTap = "xp_07";
    std::string SkinTap = "xp_05";
    std::string MissionTap = "xp_08";
    std::string PowerupUseTap = "xp_03";
    std::string InstantWinTap = "xp_07";

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, XPRequirementBase, XPRequirementMultiplier, ButtonInTop,
                          LevelsCompletedFTA, Rankup01Tap, Rankup02Tap, Rankup03Tap, PaintTap, KillTap, TowerTap,
                          PowerupUpgradeTap, CountryTap, ContinentTap, SkinTap, MissionTap, PowerupUseTap,
                          InstantWinTap)

    /// Every tap that is set, for the debug menu's economy check.
    std::vector<std::string> DebugTapIds() const override {
        std::vector<std::string> ids;
        for (const std::string* tap :
             {&Rankup01Tap, &Rankup02Tap, &Rankup03Tap, &PaintTap, &KillTap, &TowerTap, &PowerupUpgradeTap, &CountryTap,
              &ContinentTap, &SkinTap, &MissionTap, &PowerupUseTap, &InstantWinTap}) {
            if (!tap->empty()) {
                ids.push_back(*tap);
            }
        }
        return ids;
    }
    std::vector<std::string> DebugSinkIds() const override { return {}; }
};

} // namespace Corvel
