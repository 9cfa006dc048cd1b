/*
 * Checks how places in a match become trophies, how trophies reach milestones, and how the
 * configured lists behind them are read. The calls are static functions that take their numbers as
 * arguments; the match bonus alone depends on feature values, which its test changes step by step.
 * The milestone state is passed in by pointer and carries over from one call to the next, so the
 * order of those checks matters.
 */
#include "features/FeatureTest.h"
#include "online/party/PaintBrawlModeConfig.h"
#include "social/PartyLeaderboardsConfig.h"
#include "social/partyleaderboards/PartyLeaderboardMilestonesProgression.h"
#include "social/partyleaderboards/PartyLeaderboardMilestonesService.h"
#include "social/partyleaderboards/PartyTrophiesFormula.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Corvel {
namespace {

using Progression = PartyLeaderboardMilestonesProgression;

class PartyTrophies : public FeatureTest {};

// The trophies for each place in turn, with 9 for the first and 3 for the last.
std::vector<int> Ladder(int players) {
    std::vector<int> trophies;
    for (int place = 1; place <= players; ++place) {
        trophies.push_back(PartyTrophiesFormula::Compute(place, players, 9, 3));
    }
    return trophies;
}

TEST_F(PartyTrophies, PlacesAreSpreadEvenlyAndHalvesGoToTheEvenNeighbour) {
    // Five players are 6 / 4 = 1.5 trophies apart: 7.5 goes up to 8 and 4.5 goes down to 4, each
    // to its even neighbour. A single player gets the first prize, though there is no distance to
    // divide by.
    const std::vector<std::pair<int, std::vector<int>>> cases{
        {1, {9}},
        {2, {9, 3}},
        {3, {9, 6, 3}},
        {4, {9, 7, 5, 3}},
        {5, {9, 8, 6, 4, 3}},
        {6, {9, 8, 7, 5, 4, 3}},
        {8, {9, 8, 7, 6, 6, 5, 4, 3}},
    };
    for (const auto& [players, expected] : cases) {
        EXPECT_EQ(Ladder(players), expected) << players << " players";
    }
    // Places outside the match count as the nearest end: 0 and -3 as first, 7 of 4 as last.
    EXPECT_EQ(PartyTrophiesFormula::Compute(0, 4, 9, 3), 9);
    EXPECT_EQ(PartyTrophiesFormula::Compute(-3, 4, 9, 3), 9);
    EXPECT_EQ(PartyTrophiesFormula::Compute(7, 4, 9, 3), 3);
    EXPECT_EQ(PartyTrophiesFormula::Compute(1, 3, 2, 8), 2) << "the formula does not order first and last";
    EXPECT_EQ(PartyTrophiesFormula::Compute(3, 3, 2, 8), 8);
}

TEST_F(PartyTrophies, OnlyAnOnlineGameEarnsAPositiveBonus) {
    Features().PaintBrawlMode.Config().TrophiesFirst = 9;
    // Starts at -1 so that a 0 afterwards proves that the call wrote it.
    int bonus = -1;
    const auto mode = MultiplayerGameMode::PaintBrawl;
    EXPECT_EQ(PartyTrophiesFormula::ComputeForMatchWithBonus(1, 4, true, mode, bonus), 9);
    EXPECT_EQ(bonus, 0);
    // A negative amount counts as no bonus and takes nothing away.
    Features().PartyLeaderboards.Config().TrophyBonusAmount = -2;
    EXPECT_EQ(PartyTrophiesFormula::ComputeForMatchWithBonus(1, 4, true, mode, bonus), 9);
    EXPECT_EQ(bonus, 0);
    Features().PartyLeaderboards.Config().TrophyBonusAmount = 5;
    // The bonus of 5 is configured, but the game is offline, so it stays out of both the sum and
    // the output.
    EXPECT_EQ(PartyTrophiesFormula::ComputeForMatchWithBonus(1, 4, false, mode, bonus), 9);
    EXPECT_EQ(bonus, 0);
    EXPECT_EQ(PartyTrophiesFormula::ComputeForMatchWithBonus(1, 4, true, mode, bonus), 14);
    EXPECT_EQ(bonus, 5);
    // No mode is expected to have this value, and the answer is an exception rather than a default
    // prize.
    EXPECT_THROW(PartyTrophiesFormula::ComputeForMatch(1, 4, static_cast<MultiplayerGameMode>(7)),
                 std::invalid_argument);
}

TEST_F(PartyTrophies, TheRoadAdvancesPastEveryThresholdReachedAtOnce) {
    const std::vector<int> steps{20, 20};
    auto state = Progression::CreateDefaultState(0);
    // The first threshold is 1, and the steps of 20 lead on from there to 21, 41 and 61.
    EXPECT_EQ(state.NextMilestoneThreshold, 1);
    EXPECT_EQ(Progression::AdvanceReachedMilestones(&state, 0, steps), 0);
    EXPECT_EQ(Progression::AdvanceReachedMilestones(&state, 9, steps), 1);
    EXPECT_EQ(state.NextMilestoneThreshold, 21);
    // 45 trophies pass both 21 and 41 in one call. The result counts only newly reached
    // milestones, while the state holds the total of 3.
    EXPECT_EQ(Progression::AdvanceReachedMilestones(&state, 45, steps), 2);
    EXPECT_EQ(state.ReachedMilestonesCount, 3);
    EXPECT_EQ(state.NextMilestoneThreshold, 61);
    EXPECT_EQ(Progression::AdvanceReachedMilestones(&state, 1000, {}), 0) << "no steps, no milestones";
    EXPECT_EQ(Progression::AdvanceReachedMilestones(nullptr, 1000, steps), 0);

    const std::vector<std::string> taps{"co_22", "ge_06"};
    // The list repeats: index 3 of two entries is 3 % 2 = 1, the second one. A negative index or
    // an empty list gives an empty id.
    EXPECT_EQ(Progression::GetRewardTapId(3, taps), "ge_06");
    EXPECT_EQ(Progression::GetRewardTapId(-1, taps), "");
    EXPECT_EQ(Progression::GetRewardTapId(0, {}), "");
    EXPECT_EQ(Progression::GetSegmentWidth(0, 5, steps), 0);
    // The first segment takes its width from the second argument, which also stands in when there
    // are no steps.
    EXPECT_EQ(Progression::GetSegmentWidth(1, 5, steps), 5);
    EXPECT_EQ(Progression::GetSegmentWidth(3, 5, {7, 0}), 1) << "a step below 1 counts as 1";
    EXPECT_EQ(Progression::GetSegmentWidth(4, 5, {}), 5);
}

TEST_F(PartyTrophies, TheConfiguredListsKeepOnlyUsableEntriesAndBadJsonIsAnEmptyList) {
    // Entries below 1 are dropped and the rest keep their order.
    EXPECT_EQ(PartyLeaderboardMilestonesService::ParseStepsLoop("[20, 0, -4, 15]"), (std::vector<int>{20, 15}));
    EXPECT_EQ(PartyLeaderboardMilestonesService::ParseRewardTapIdsLoop(R"(["co_22", "", "ge_06"])"),
              (std::vector<std::string>{"co_22", "ge_06"}));
    // Text that cannot be parsed gives an empty list and logs an error, and nothing is thrown to
    // the caller.
    EXPECT_TRUE(PartyLeaderboardMilestonesService::ParseStepsLoop("[20,").empty());
    EXPECT_TRUE(TakeError("Failed to parse milestone steps loop."));
    EXPECT_TRUE(PartyLeaderboardMilestonesService::ParseRewardTapIdsLoop("{]").empty());
    EXPECT_TRUE(TakeError("Failed to parse milestone reward tap IDs."));

    PartyLeaderboardsConfig config;
    EXPECT_EQ(config.DebugTapIds(), (std::vector<std::string>{"co_22", "ge_06", "co_22", "ge_53"}));
    // The debug ids come from this list, so emptying it leaves none.
    config.MilestoneRewardTapIds.clear();
    EXPECT_TRUE(config.DebugTapIds().empty());
}

} // namespace
} // namespace Corvel
