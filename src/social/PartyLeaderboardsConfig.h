#pragma once

#include "economy/IEconomyFeature.h"
#include "features/FeatureConfig.h"

#include <string>
#include <vector>

namespace Corvel {

/// The remote configuration of the party trophies leaderboard and of its trophy milestones.
struct PartyLeaderboardsConfig : GatedFeatureConfig, IEconomyFeature {
    bool MilestonesEnabled = true;
    /// Trophies from the point where the milestones start to the first of them.
    int FirstMilestoneThreshold = 1;
    /// A JSON array of the trophies between later milestones, used in turn.
    std::string MilestoneStepsLoop = "[20,20]";
    /// A JSON array of the economy taps that the milestones pay, used in turn.
    std::string MilestoneRewardTapIds = R"(["co_22","ge_06","co_22","ge_53"])";
    /// Extra trophies for a party game played online.
    int TrophyBonusAmount = 0;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, MilestonesEnabled, FirstMilestoneThreshold, MilestoneStepsLoop,
                          MilestoneRewardTapIds, TrophyBonusAmount)

    /// Also on when a friend has unlocked party mode.
    bool GetIsEnabledValue() const override;
    bool AreMilestonesEnabled() const;

    std::vector<std::string> DebugTapIds() const override;
};

} // namespace Corvel
