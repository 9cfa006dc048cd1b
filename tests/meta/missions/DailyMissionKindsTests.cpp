/*
 * Feeds game signals and simulated time to the daily missions, achievements and main reward track,
 * and checks how progress is counted, reset, loaded and claimed. Monitor creates a mission by its
 * id, listens to it and starts it; from then on EventBus signals move it and the deltas land in a
 * list. Achievements wrap a mission and report tiers and gains into a list of their own. The tests
 * rely on the order in those lists, not only on the totals.
 */
#include "core/signals/EventBus.h"
#include "features/FeatureTest.h"
#include "meta/missions/daily/MainRewardController.h"
#include "meta/missions/daily/V2Achievement.h"
#include "meta/missions/daily/V2MissionKinds.h"

#include <set>
#include <vector>

namespace Corvel {

namespace {

/// A mission kind counting the signals of the game, and what it told its listeners.
class MissionKinds : public FeatureTest {
protected:
    // The listeners write into this fixture, so the missions are disposed while its lists still
    // exist.
    ~MissionKinds() override {
        for (const auto& mission : _missions) {
            mission->Dispose();
        }
    }

    // Subscribes before monitoring starts, so no gain goes unrecorded. The fixture keeps the Ref,
    // which lets a test work with the Handle alone. Missions monitored in one test share the same
    // list of deltas.
    Handle<V2Mission> Monitor(const std::string& id, int goal) {
        auto mission = CreateV2Mission(id, goal);
        mission->MissionProgressed.Subscribe([this](const Handle<V2Mission>&, int delta) { _deltas.push_back(delta); });
        mission->StartMonitoring();
        _missions.push_back(mission);
        return mission;
    }

    std::vector<Ref<V2Mission>> _missions;
    std::vector<int> _deltas;
};

TEST_F(MissionKinds, PaintCountsWholePointsAndCarriesTheFractionOver) {
    const auto mission = Monitor("collect_paint", 30);
    mission->LoadProgress(28, false);
    // Of 4.6 only 4 counts now and 0.6 waits for the next gain. Progress goes from 28 to 32, past
    // the goal of 30 without being cut off, and the load itself reported no delta.
    EventBus::FirePaintGained(4.6f, nullptr);
    EXPECT_EQ(mission->Progress(), 32);
    EXPECT_EQ(_deltas, std::vector<int>{4});

    const auto thirds = Monitor("steal_paint_from_opponents", 5);
    // Three gains of 0.4 make 1.2, hence one whole point. The -3 is ignored; if it were
    // subtracted, the sum would stay below zero.
    for (const float amount : {0.4f, 0.4f, -3.f, 0.4f}) {
        EventBus::FirePaintStolen(amount, nullptr);
    }
    EXPECT_EQ(thirds->Progress(), 1);
}

TEST_F(MissionKinds, AGameMissionStartsAgainWithEachMatchUnlessItIsDone) {
    const auto kills = Monitor("kills_in_one_game", 3);
    EventBus::FireGameStartedAllModes(GameMode::Default);
    EventBus::FireOpponentKilled(false, nullptr);
    EventBus::FireOpponentKilled(true, nullptr);
    EventBus::FireGameFinishedAllModes(GameMode::Default);
    EXPECT_EQ(kills->Progress(), 0);
    // The reset is reported too, as a delta of -2, so listeners that add up the deltas end at zero
    // as well.
    EXPECT_EQ(_deltas, (std::vector<int>{1, 1, -2}));

    // Three kills reach the goal, and the end of the match then leaves the progress alone.
    for (int kill = 0; kill < 3; ++kill) {
        EventBus::FireOpponentKilled(false, nullptr);
    }
    EventBus::FireGameFinishedAllModes(GameMode::Default);
    EXPECT_TRUE(kills->Complete());
    EXPECT_EQ(kills->Progress(), 3);
}

TEST_F(MissionKinds, ALoopCountsOnlyWhenItIsLargeEnoughByItself) {
    const auto loop = Monitor("collect_paint_in_one_loop", 2);
    // The goal is the size a single loop must have. Nothing of the 1.99 is kept, and the next loop
    // succeeds because it is 2 by itself.
    EventBus::FireLocalPlayerLoopClosed(1.99f);
    EXPECT_EQ(loop->Progress(), 0);
    EventBus::FireLocalPlayerLoopClosed(2.f);
    EXPECT_TRUE(loop->Complete());
}

TEST_F(MissionKinds, AStayOutsideTheZoneCountsOnlyInOneUnbrokenStretch) {
    const auto stay = Monitor("stay_outside_zone", 6);
    // Leaving starts the timer. Progress stays at 0 until the whole 6 seconds are reached and then
    // arrives in one piece, which is why the only delta is 6.
    EventBus::FirePaintLeft(false);
    RunSeconds(5.9f);
    EXPECT_EQ(stay->Progress(), 0);

    // Back in and out again within two frames keeps the timer going.
    EventBus::FirePaintEntered(false);
    RunFrames(1);
    EventBus::FirePaintLeft(false);
    RunSeconds(0.2f);
    EXPECT_EQ(stay->Progress(), 6);
    EXPECT_EQ(_deltas, std::vector<int>{6});
}

TEST_F(MissionKinds, DyingOrAGraceLongerThanTwoFramesBreaksTheStreak) {
    const auto stay = Monitor("stay_inside_opponent_zone", 2);
    EventBus::FirePaintEntered(true);
    RunSeconds(1.5f);
    // Without the break the streak would be 1.5 + 1 = 2.5 seconds, enough for the goal of 2.
    EventBus::FireLocalPlayerKilled(nullptr, nullptr);
    RunSeconds(1.f);
    EXPECT_EQ(stay->Progress(), 0);

    EventBus::FirePaintEntered(true);
    RunSeconds(1.5f);
    EventBus::FirePaintLeft(true);
    // Three frames are one more than the grace allows, so the timer starts again on the next
    // entry. It has 1 second at the first check and 2.1 at the second, which completes the
    // mission.
    RunFrames(3);
    EventBus::FirePaintEntered(true);
    RunSeconds(1.f);
    EXPECT_EQ(stay->Progress(), 0);
    RunSeconds(1.1f);
    EXPECT_TRUE(stay->Complete());
}

TEST_F(MissionKinds, PowersCountEachPowerAndAnUnknownIdCountsKills) {
    const auto powers = Monitor("cp_use_powers", 20);
    powers->LoadProgress(19, false);
    // One activation of three powers counts as 3, not as 1: 19 + 3 = 22.
    EventBus::FirePowersActivated(3, nullptr);
    EXPECT_EQ(powers->Progress(), 22);

    // An unknown id is reported but still yields a working mission, which keeps its own id and
    // goal and counts kills.
    const auto unknown = Monitor("no_such_mission", 4);
    EXPECT_TRUE(TakeError("Unknown mission V2 id \"no_such_mission\"."));
    EventBus::FireOpponentKilled(false, nullptr);
    EXPECT_EQ(unknown->Id(), "no_such_mission");
    EXPECT_EQ(unknown->Progress(), 1);
    EXPECT_EQ(unknown->Goal(), 4);
}

TEST_F(MissionKinds, AClaimNeedsACompleteUnclaimedMission) {
    const auto games = Monitor("play_games", 2);
    // Refused because nothing has been played yet. Two started matches, of different modes, then
    // meet the goal, and the reward can be taken only once.
    EXPECT_FALSE(games->Claim({}));
    EventBus::FireGameStartedAllModes(GameMode::TeamBattle);
    EventBus::FireGameStartedAllModes(GameMode::Default);
    EXPECT_TRUE(games->HasClaimableReward());
    EXPECT_TRUE(games->Claim({}));
    EXPECT_FALSE(games->Claim({}));
    EXPECT_TRUE(games->Dirty());
}

// Goals are multiples of the step inside the range. Rounding half to even sends a roll of 5 to 4,
// since 2.5 becomes 2, and a roll of 7 to 8, since 3.5 becomes 4. The sets must match exactly, so
// the many rolls are there to let the rarer goals turn up.
TEST_F(MissionKinds, RollsRoundHalfToEvenOntoTheStep) {
    const RawMissionModel outside{.Id = "stay_outside_zone", .Min = 4, .Max = 8, .Round = 2};
    const RawMissionModel towers{.Id = "towers", .Min = 6, .Max = 14, .Round = 2};
    std::set<int> outsideGoals;
    std::set<int> towerGoals;
    for (int roll = 0; roll < 400; ++roll) {
        outsideGoals.insert(outside.RollGoal());
        towerGoals.insert(towers.RollGoal());
    }
    EXPECT_EQ(outsideGoals, (std::set<int>{4, 6, 8}));
    EXPECT_EQ(towerGoals, (std::set<int>{6, 8, 10, 12, 14}));
}

class DailyAchievements : public MissionKinds {
protected:
    // The last tier becomes the goal of the mission underneath, so the list must not be empty.
    // Tier events are stored as they are and gains with 1000 added, which keeps both kinds apart
    // in one list and shows their order.
    Ref<V2Achievement> Make(std::vector<int> tiers) {
        const RawAchievementModel model{.Id = "kills", .Req = tiers, .Rew = std::vector<std::string>(tiers.size())};
        auto achievement = MakeRef<V2Achievement>(model, CreateV2Mission("kills", tiers.back()));
        achievement->TierReached.Subscribe([this](const Handle<V2Achievement>&, int tier) { _events.push_back(tier); });
        achievement->AchievementProgressed.Subscribe(
            [this](const Handle<V2Achievement>&, int delta) { _events.push_back(1000 + delta); });
        return achievement;
    }

    std::vector<int> _events;
};

TEST_F(DailyAchievements, OneGainCanReachSeveralTiersEachWithItsEvent) {
    const auto achievement = Make({75, 150, 450});
    achievement->LoadProgress(140, 0);
    achievement->StartMonitoring();
    // 140 + 320 = 460 passes 150 and 450, the tiers with index 1 and 2. The first tier, 75, was
    // already reached when loading and raises nothing. The tiers are announced before the gain,
    // which is stored as 1320.
    achievement->Mission()->GainProgress(320);
    EXPECT_EQ(_events, (std::vector<int>{1, 2, 1320}));
    EXPECT_TRUE(achievement->Complete());
    EXPECT_FLOAT_EQ(achievement->ProgressRatio(), 1.f);
    achievement->Dispose();
}

TEST_F(DailyAchievements, TiersAreClaimedOneAtATimeAndLoadsAreClamped) {
    const auto achievement = Make({300, 600, 1200});
    // 500 reaches only the first tier, 300, so the five claims in the save are cut down to one.
    achievement->LoadProgress(500, 5);
    EXPECT_EQ(achievement->CurrentTier(), 1);
    EXPECT_EQ(achievement->ClaimedTierCount(), 1);

    // 700 reaches 300 and 600, which allows two claims, lowest tier first. The third is refused
    // because 1200 is still ahead.
    achievement->LoadProgress(700, 0);
    std::vector<int> claimed;
    achievement->TierClaimed.Subscribe(
        [&claimed](const Handle<V2Achievement>&, int tier, Vector3) { claimed.push_back(tier); });
    EXPECT_TRUE(achievement->Claim({}));
    EXPECT_TRUE(achievement->Claim({}));
    EXPECT_FALSE(achievement->Claim({}));
    EXPECT_EQ(claimed, (std::vector<int>{0, 1}));

    achievement->LoadProgress(450, 1);
    // The ratio is measured from zero to the next tier, 450 / 600, and not from the tier before
    // it, which would give 0.5.
    EXPECT_FLOAT_EQ(achievement->ProgressRatio(), 0.75f);
}

TEST_F(DailyAchievements, MismatchedTiersAreReportedAndStillUsed) {
    const RawAchievementModel model{.Id = "odd", .Req = {5, 3}, .Rew = {"a", "b"}};
    V2Achievement achievement(model, CreateV2Mission("kills", 3));
    EXPECT_TRUE(TakeError("Achievement \"odd\" tiers are not ascending : 5 then 3."));
    EXPECT_EQ(achievement.TierCount(), 2);
    const RawAchievementModel uneven{.Id = "uneven", .Req = {5}, .Rew = {}};
    V2Achievement other(uneven, CreateV2Mission("kills", 5));
    EXPECT_TRUE(TakeError("Achievement \"uneven\" declares 1 tiers for 0 rewards."));
}

// The track asks for 3 + 3 + 5 + 3 + 4 + 3 = 21 gains, so 21 of them earn the six rewards and end
// at the start again.
TEST_F(MissionKinds, ClaimsWalkTheCycleAndLoadsAreClamped) {
    const std::vector<RawMainRewardModel> track{{3, "a"}, {3, "b"}, {5, "c"}, {3, "d"}, {4, "e"}, {3, "f"}};
    const auto controller = MakeRef<MainRewardController>(track);
    int earned = 0;
    controller->RewardEarned.Subscribe([&earned](CurrencyAmount, const Handle<RectTransform>&) { ++earned; });
    for (int claim = 0; claim < 21; ++claim) {
        controller->GainProgress();
    }
    EXPECT_EQ(earned, 6);
    EXPECT_EQ(controller->Index(), 0);
    EXPECT_EQ(controller->Progress(), 0);

    // Index 8 wraps around the six entries to 2, and progress 9 is cut to that entry's requirement
    // of 5. A load leaves nothing to save, even after the gains before it.
    controller->LoadProgress(8, 9);
    EXPECT_EQ(controller->Index(), 2);
    EXPECT_EQ(controller->Progress(), 5);
    EXPECT_FALSE(controller->Dirty());
}

} // namespace

} // namespace Corvel
