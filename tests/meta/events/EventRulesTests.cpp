/*
 * Checks the rules of timed events and of the collect-to-win event: how an instance is told from
 * the next, how counts turn into progress, which week a date belongs to, which icon wins and how
 * progress is saved. The rules are called directly with their inputs; only the last test goes
 * through storage, which its fixture sets up first.
 */
#include "core/storage/VandorStorage.h"
#include "engine/data/DateTime.h"
#include "meta/events/EventsController.h"
#include "meta/events/collecttowin/CollectToWinController.h"
#include "meta/events/collecttowin/CollectToWinDataModel.h"
#include "meta/events/collecttowin/CollectToWinIconHelper.h"
#include "meta/events/collecttowin/CollectToWinStateModel.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Corvel {

namespace {

// Sets the requirement alone, as the progress rules tested here need nothing else. Callers list
// the requirements from low to high.
std::vector<CollectToWinMilestoneModel> Milestones(std::initializer_list<int> requirements) {
    std::vector<CollectToWinMilestoneModel> milestones;
    for (const int requirement : requirements) {
        milestones.push_back({.Requirement = requirement});
    }
    return milestones;
}

TEST(EventInstances, AnInstanceIsKnownByItsWindowsStart) {
    const DateTime monday(2027, 1, 4);
    EXPECT_EQ(EventsController::InstanceIdOf(monday), EventsController::InstanceIdOf(DateTime(2027, 1, 4)));
    EXPECT_NE(EventsController::InstanceIdOf(monday), EventsController::InstanceIdOf(monday.AddDays(7)));
    // The low and the high halves of the ticks, folded together.
    const auto ticks = static_cast<std::uint64_t>(monday.Ticks());
    // Goes through unsigned types so that cutting the ticks down to their low 32 bits and shifting
    // the high ones are plain bit operations, with no sign carried in.
    EXPECT_EQ(EventsController::InstanceIdOf(monday),
              static_cast<std::int32_t>(static_cast<std::uint32_t>(ticks) ^ static_cast<std::uint32_t>(ticks >> 32U)));
    // Both halves are the same here, so folding them together cancels every bit and leaves 0.
    EXPECT_EQ(EventsController::InstanceIdOf(DateTime::FromTicks(0x1234'5678'1234'5678)), 0);
}

// Each of the four milestones is worth a quarter of the bar, however far apart their requirements
// are. A count of 20 is past the first and halfway from 10 to 30: 0.25 + 0.5 * 0.25 = 0.375.
// Beyond the last one the bar stays at 1.
TEST(CollectToWinRules, TheBarFillsOneEqualPartForEachMilestone) {
    const auto milestones = Milestones({10, 30, 60, 100});
    const std::pair<int, float> cases[] = {{0, 0.f}, {5, 0.125f}, {10, 0.25f}, {20, 0.375f}, {100, 1.f}, {250, 1.f}};
    for (const auto& [count, progress] : cases) {
        EXPECT_FLOAT_EQ(CollectToWinStateModel::ProgressOf(milestones, count), progress) << count;
    }
}

TEST(CollectToWinRules, TheHomeButtonFillsTowardsTheNextMilestoneToClaim) {
    const auto milestones = Milestones({10, 30, 60, 100});
    // With 30 claimed, the next milestone is 60, and the fill is measured from zero: 45 / 60 =
    // 0.75. Measured from 30 it would be 0.5.
    EXPECT_FLOAT_EQ(CollectToWinStateModel::ClaimProgressOf(milestones, 45, 30), 0.75f);
    EXPECT_FLOAT_EQ(CollectToWinStateModel::ClaimProgressOf(milestones, 5, 0), 0.5f);
    EXPECT_FLOAT_EQ(CollectToWinStateModel::ClaimProgressOf(milestones, 140, 60), 1.f);
    // Once the last milestone is claimed there is nothing to fill towards, so the button is full
    // even with a count of 0.
    EXPECT_FLOAT_EQ(CollectToWinStateModel::ClaimProgressOf(milestones, 0, 100), 1.f);
}

// The ISO week belongs to the year of its Thursday. So 30 December 2024 is already in week 1,
// while 1 January 2027 still lies in week 53 of 2026, which is counted as 52. Weeks begin on
// Monday: late on Sunday the 10th is still week 1, and the 11th is week 2.
TEST(CollectToWinRules, AWeekIsTheIsoWeekWithItsFiftyThirdCountedAsTheFiftySecond) {
    const std::pair<DateTime, int> cases[] = {
        {DateTime(2027, 1, 4, 10), 1},    {DateTime(2027, 1, 10, 23), 1}, {DateTime(2027, 1, 11), 2},
        {DateTime(2026, 12, 31, 12), 52}, {DateTime(2027, 1, 1), 52},     {DateTime(2020, 12, 31), 52},
        {DateTime(2024, 12, 30), 1},      {DateTime(2027, 6, 16, 8), 24},
    };
    for (const auto& [date, week] : cases) {
        EXPECT_EQ(CollectToWinController::WeekNumberOf(date), week) << date.ToString();
    }
}

TEST(CollectToWinRules, ALaterIconOfOneKindReplacesAnEarlierOne) {
    using enum CollectToWinIconType;
    const CollectToWinIconHelper icons({{.type = Acorn, .icon = "first", .sdf = "first-sdf"},
                                        {.type = Bat, .icon = "bat", .sdf = "bat-sdf"},
                                        {.type = Acorn, .icon = "second", .sdf = "second-sdf"}});
    EXPECT_EQ(icons.GetCollectToWinIcon(Acorn).RuntimeKey, "second");
    EXPECT_EQ(icons.GetCollectToWinSdf(Bat).RuntimeKey, "bat-sdf");
    // A kind that was not in the list throws instead of giving an empty icon.
    EXPECT_THROW((void)icons.GetCollectToWinIcon(Rocket), std::out_of_range);
}

class CollectToWinSavedState : public EngineTest {
protected:
    // Storage has to be ready before a data model reads or writes through it, so it is set up
    // ahead of each test body.
    CollectToWinSavedState() { VandorStorage::Initialize(); }
};

TEST_F(CollectToWinSavedState, ValuesLiveUnderTheEventsPrefixAndOnlyAStoredOneIsTrue) {
    CollectToWinDataModel data;
    data.SetIsEventActive(true);
    data.SetLastClaimedMilestoneCollectibleCount(30);
    EXPECT_EQ(VandorStorage::GetInt("Quorvin_summer_event_IsEventActive"), 1);
    EXPECT_EQ(VandorStorage::GetInt("Quorvin_summer_event_LastClaimedCollectibleCount"), 30);
    // Written behind the model's back: the model reads storage on each call, so it sees the new
    // value, and only exactly 1 counts as true. The values checked after that were not stored, and
    // read as false and 0.
    VandorStorage::SetInt("Quorvin_summer_event_IsEventActive", 2);
    EXPECT_FALSE(data.IsEventActive());
    EXPECT_FALSE(data.IsCompleted());
    EXPECT_EQ(data.CurrentCollectibleCount(), 0);
}

} // namespace

} // namespace Corvel
