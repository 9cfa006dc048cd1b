/*
 * Derives trophy milestones from a first threshold and a repeating list of steps, holding no state
 * of its own: one function moves the caller's state forward, the others look up a reward or a
 * segment's width by index.
 */
#include "social/partyleaderboards/PartyLeaderboardMilestonesProgression.h"

#include <algorithm>

namespace Corvel {
namespace {

// Callers turn away an empty list first, as a remainder by zero is undefined.
int Wrap(int index, std::size_t length) {
    return index % static_cast<int>(length);
}

} // namespace

PartyLeaderboardMilestonesProgressionState
PartyLeaderboardMilestonesProgression::CreateDefaultState(int firstThreshold) {
    return {0, 0, std::max(1, firstThreshold)};
}

int PartyLeaderboardMilestonesProgression::AdvanceReachedMilestones(PartyLeaderboardMilestonesProgressionState* state,
                                                                    int trophyCount,
                                                                    const std::vector<int>& stepsLoop) {
    if (!state || stepsLoop.empty()) {
        return 0;
    }
    int passed = 0;
    while (trophyCount >= state->NextMilestoneThreshold) {
        // A step of at least 1 keeps the threshold rising, so the loop ends. With steps {10, 20},
        // a next threshold of 5 and 36 trophies, it goes to 15, 35 and 45 and passes 3.
        const int step = std::max(1, stepsLoop[Wrap(state->ReachedMilestonesCount, stepsLoop.size())]);
        state->ReachedMilestonesCount += 1;
        state->NextMilestoneThreshold += step;
        passed += 1;
    }
    return passed;
}

std::string PartyLeaderboardMilestonesProgression::GetRewardTapId(int zeroBasedMilestoneIndex,
                                                                  const std::vector<std::string>& rewardTapIdsLoop) {
    if (rewardTapIdsLoop.empty() || zeroBasedMilestoneIndex < 0) {
        return {};
    }
    return rewardTapIdsLoop[Wrap(zeroBasedMilestoneIndex, rewardTapIdsLoop.size())];
}

int PartyLeaderboardMilestonesProgression::GetSegmentWidth(int oneBasedMilestoneIndex, int firstThreshold,
                                                           const std::vector<int>& stepsLoop) {
    if (oneBasedMilestoneIndex < 1) {
        return 0;
    }
    if (oneBasedMilestoneIndex == 1 || stepsLoop.empty()) {
        return std::max(1, firstThreshold);
    }
    // Segment 2 takes stepsLoop[0], the step that AdvanceReachedMilestones adds on reaching
    // milestone 1.
    return std::max(1, stepsLoop[Wrap(oneBasedMilestoneIndex - 2, stepsLoop.size())]);
}

} // namespace Corvel
