#pragma once

#include "economy/IEconomyFeature.h"
#include "features/FeatureConfig.h"

#include <string>
#include <vector>

namespace Corvel {

/// The remote configuration of weekly missions: the mission pool, as JSON text, and the economy taps of each day's
/// reward and of the missions' coin prize.
struct WeeklyMissionsConfig : GatedFeatureConfig, IEconomyFeature {
    WeeklyMissionsConfig();

    std::string MissionsJson;
    /// Monday first.
    std::vector<std::string> MissionTapsDays{"ge_04",      "chest_common", "chest_common", "chest_rare",
                                             "chest_rare", "chest_epic",   "chest_epic"};
    /// Replaces the placeholder prize id "mission_reward" of the pool.
    std::string Tap = "co_mission_claim";

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, MissionsJson, MissionTapsDays, Tap)

    /// The first week's missions threshold while the first week runs.
    int GetFirstTimeAppearanceValue() const override;
    std::vector<std::string> DebugTapIds() const override;
};

} // namespace Corvel
