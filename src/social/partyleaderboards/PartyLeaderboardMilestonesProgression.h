#pragma once

#include "economy/CurrencyAmount.h"
#include "engine/object/Object.h"

#include <map>
#include <string>
#include <vector>

namespace Corvel {

class GameplayMilestonesPrizeCardView;

/// Where the trophy milestones stand. `NextMilestoneThreshold` is the absolute trophy count of milestone
/// `ReachedMilestonesCount` + 1.
struct PartyLeaderboardMilestonesProgressionState {
    int ReachedMilestonesCount = 0;
    int ClaimedMilestonesCount = 0;
    int NextMilestoneThreshold = 1;
};

struct PartyLeaderboardMilestoneReward {
    /// From 1.
    int MilestoneIndex = 0;
    /// Empty for none.
    std::string TapId;
    Corvel::CurrencyAmount CurrencyAmount;
};

struct PartyLeaderboardMilestonesSnapshot {
    int CurrentTrophies = 0;
    int ReachedMilestonesCount = 0;
    int ClaimedMilestonesCount = 0;
    int NextMilestoneThreshold = 0;
    PartyLeaderboardMilestoneReward NextReward;
    std::vector<PartyLeaderboardMilestoneReward> ClaimableRewards;

    int ClaimableRewardsCount() const { return static_cast<int>(ClaimableRewards.size()); }
};

/// What the progress bar replays: some full fills, one for each milestone reached since the last look, then a
/// partial one up to the current trophies.
struct PartyLeaderboardMilestonesAnimationPlan {
    int StartingReachedCount = 0;
    float StartingProgress = 0.f;
    int EndingReachedCount = 0;
    float EndingProgress = 0.f;
    int StartingClaimableCount = 0;
    int EndingClaimableCount = 0;
    int AnchorTrophies = 0;
    int AnchorSegmentBase = 0;
    int FinalTrophies = 0;
    /// The thresholds of the milestones from the first fill on, and one more.
    std::vector<int> MilestoneThresholds;
    /// Their rewards.
    std::vector<PartyLeaderboardMilestoneReward> Rewards;

    int FillCount() const { return EndingReachedCount - StartingReachedCount; }
};

/// The cards that show each currency of a claim, for the particles of its grant.
struct RewardsVisualInfo {
    std::map<Currency, Handle<GameplayMilestonesPrizeCardView>> HudInfos;
};

/// The arithmetic of the thresholds.
class PartyLeaderboardMilestonesProgression {
public:
    static PartyLeaderboardMilestonesProgressionState CreateDefaultState(int firstThreshold);
    /// Moves the state past every threshold that `trophyCount` reaches, and answers how many they were.
    static int AdvanceReachedMilestones(PartyLeaderboardMilestonesProgressionState* state, int trophyCount,
                                        const std::vector<int>& stepsLoop);
    /// Empty for no list or a negative index.
    static std::string GetRewardTapId(int zeroBasedMilestoneIndex, const std::vector<std::string>& rewardTapIdsLoop);
    /// Of the segment that ends at milestone `oneBasedMilestoneIndex`; 0 below 1.
    static int GetSegmentWidth(int oneBasedMilestoneIndex, int firstThreshold, const std::vector<int>& stepsLoop);
};

} // namespace Corvel
