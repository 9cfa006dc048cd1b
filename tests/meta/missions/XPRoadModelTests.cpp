/*
 * Checks the XP road built from a list of ranks and an XPRoadConfig, along with the helper that
 * formats XP and player shares. RoadOf makes ranks with predictable ids and calls Initialize,
 * which fills in the steps, their running totals, their rewards and the stored completion of step
 * 0. The tests then read the finished model, so Ranks must be filled before Initialize runs.
 * Completion lives in VandorStorage rather than in the model alone, which is why one test writes
 * there first.
 */
#include "core/storage/VandorStorage.h"
#include "meta/missions/XPRoadHelper.h"
#include "meta/missions/config/XPRoadConfig.h"
#include "meta/missions/xproad/XPRoadModel.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace Corvel {
namespace {

using XPRoadModelTest = EngineTest;

// Ranks are named by position, so rank i has the id "rank_i" and lookups can be written by hand.
// Each rank yields three steps.
Ref<XPRoadModel> RoadOf(int rankCount, const XPRoadConfig& config = {}) {
    auto model = MakeRef<XPRoadModel>();
    for (int i = 0; i < rankCount; ++i) {
        model->Ranks.push_back({.RankName = "Rank" + std::to_string(i), .RankId = "rank_" + std::to_string(i)});
    }
    model->Initialize(config);
    return model;
}

TEST_F(XPRoadModelTest, StepsFollowTheGeometricRequirementRoundedToTensWithHalvesToEven) {
    const XPRoadConfig config;
    const std::vector<int> firstTwelve{720, 860, 1040, 1240, 1490, 1790, 2150, 2580, 3100, 3720, 4460, 5350};
    for (std::size_t i = 0; i < firstTwelve.size(); ++i) {
        // Requirements count from step 1, hence the offset: entry 0 of the list is the price of
        // reaching step 1.
        EXPECT_EQ(XPRoadModel::GetXpRequiredForStep(config, static_cast<int>(i) + 1), firstTwelve[i]) << i + 1;
    }
    // 309.5, 371.5, 6868.5 and 14242.5 tenths go to their even neighbours.
    for (const auto [index, xp] : {std::pair{9, 3100}, {10, 3720}, {26, 68680}, {30, 142420}}) {
        EXPECT_EQ(XPRoadModel::GetXpRequiredForStep(config, index), xp) << index;
    }

    const auto road = RoadOf(5);
    ASSERT_EQ(road->Steps.size(), 15u);
    // Each total is the sum of the requirements up to that step: step 2 needs 720 + 860 = 1580,
    // and step 0 needs nothing.
    const std::vector<int> totals{0, 720, 1580, 2620, 3860, 5350, 7140, 9290, 11870, 14970, 18690, 23150, 28500};
    for (std::size_t i = 0; i < totals.size(); ++i) {
        EXPECT_EQ(road->Steps[i].TotalXpRequired, totals[i]) << i;
        EXPECT_EQ(road->Steps[i].Index, static_cast<int>(i));
    }
    EXPECT_EQ(road->Steps[0].RankId, "rank_0");
    EXPECT_EQ(road->Steps[2].RankId, "rank_0");
    EXPECT_EQ(road->Steps[3].RankId, "rank_1");
    EXPECT_EQ(road->Steps[14].RankId, "rank_4");
    // The last step has index 14, yet the road ends only when that step is filled too, so its
    // maximum adds the requirement numbered 15.
    EXPECT_EQ(road->GetMaxTotalXpRequired(),
              road->Steps.back().TotalXpRequired + XPRoadModel::GetXpRequiredForStep(config, 15));
}

TEST_F(XPRoadModelTest, RewardsCycleThroughTheThreeRankUpTapsAndStepZeroIsCompletedAtEveryLoad) {
    XPRoadConfig config;
    EXPECT_TRUE(std::ranges::none_of(RoadOf(3)->Steps, &XPRoadStepModel::HasReward));

    config.Rankup01Tap = "co_01";
    config.Rankup02Tap = "co_02";
    config.Rankup03Tap = "ge_01";
    // Clears the stored flag first, so the 1 read back at the end can only come from Initialize.
    VandorStorage::SetInt(XPRoadStepModel::CompletedKey(0), 0);
    const auto road = RoadOf(3, config);
    EXPECT_TRUE(road->Steps[0].IsCompleted());
    EXPECT_FALSE(road->Steps[0].HasReward());
    // The tap follows the step index modulo three: 1 takes the second, 2 the third and 3 the
    // first. Step 0 would start the cycle but carries no reward.
    const std::vector<std::string> expected{"co_02", "ge_01", "co_01", "co_02", "ge_01", "co_01"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(road->Steps[i + 1].RewardId, expected[i]) << i + 1;
    }
    // The key is spelled out here to pin the stored format; another spelling would orphan progress
    // already saved.
    EXPECT_EQ(VandorStorage::GetInt("XPRoadStepData_0.IsCompleted"), 1);
}

TEST_F(XPRoadModelTest, LookupsAnswerNothingForWhatTheRoadLacks) {
    const auto road = RoadOf(2);
    EXPECT_EQ(road->GetStepsForRank("rank_1").size(), 3u);
    EXPECT_TRUE(road->GetStepsForRank("rank_9").empty());
    EXPECT_EQ(road->GetRankModel("rank_9"), nullptr);
    // Two ranks give steps 0 to 5, so 6 is the first index past the end.
    EXPECT_EQ(road->GetStepModel(6), nullptr);
    // Even without ranks the road keeps one step.
    EXPECT_EQ(RoadOf(0)->Steps.size(), 1u);
}

TEST_F(XPRoadModelTest, TheShareOfTopPlayersRunsFromNinetyNineToOnePercent) {
    // Steps outside 0 to 20 are clamped to the ends. A straight line from 0.99 to 0.01 gives 0.794
    // at step 4, so the expected 0.79 also pins a whole percent.
    for (const auto [step, share] :
         {std::pair{0, 0.99f}, {-3, 0.99f}, {20, 0.01f}, {25, 0.01f}, {10, 0.5f}, {4, 0.79f}}) {
        EXPECT_FLOAT_EQ(XPRoadHelper::TopPlayersPercentage(step, 20), share) << step;
    }
}

TEST_F(XPRoadModelTest, XpIsGroupedOnlyAboveFourDigits) {
    EXPECT_EQ(XPRoadHelper::FormatXp(9999, false), "9999");
    EXPECT_EQ(XPRoadHelper::FormatXp(10000, false), "10,000");
    EXPECT_EQ(XPRoadHelper::FormatXp(5, true), "5 <sprite name=XP>");
}

} // namespace
} // namespace Corvel
