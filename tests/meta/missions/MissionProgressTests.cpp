/*
 * Checks how reported progress reaches missions and when it is lost again. Day puts its missions
 * on one bus and counts completions; the static calls of MissionProgressController then add
 * progress by metric and scope, and clear the buffers when a scope ends. Loop and Game missions
 * hold progress in a buffer until the target is met, while a Default mission counts straight into
 * Current. The last two tests use a controller and a bus alone, with no week behind them.
 */
#include "meta/missions/MissionEventBus.h"
#include "meta/missions/MissionInstanceModel.h"
#include "meta/missions/MissionProgressController.h"
#include "support/EngineTest.h"

#include <vector>

namespace Corvel {

namespace {

using Scopes = std::vector<MissionScopes>;
using MissionProgress = EngineTest;
using MissionBus = EngineTest;

/// One day of the week's missions on a bus of their own.
struct Day {
    Ref<MissionEventBus> Bus = MakeRef<MissionEventBus>();
    std::vector<Ref<MissionInstanceModel>> Missions;
    int Completed = 0;

    Day() {
        // The callback holds a plain pointer to this Day, so a Day must stay where it was built: a
        // copy would share the bus, but the count would still go to the first one.
        Bus->MissionCompleted.Subscribe([this](const Handle<MissionInstanceModel>&) { ++Completed; });
    }

    Ref<MissionInstanceModel> Add(MissionMetrics metric, MissionScopes scope, int target) {
        auto kind = MakeRef<MissionModel>();
        kind->Metric = metric;
        kind->Scope = scope;
        Missions.push_back(MakeRef<MissionInstanceModel>(kind, target, Bus));
        return Missions.back();
    }
};

TEST_F(MissionProgress, FractionsBecomeTenThousandthsRoundedHalfToEven) {
    // A unit is one ten-thousandth. 0.00005 gives 0.5 and goes to the even 0, and 0.00025 gives
    // 2.5 and goes to 2; rounding halves up would give 1 and 3.
    const std::pair<float, int> cases[] = {{0.3f, 3000}, {0.00005f, 0}, {0.00025f, 2}, {1.f, 10000}, {-0.5f, -5000}};
    for (const auto& [amount, units] : cases) {
        EXPECT_EQ(MissionProgressController::ToUnits(amount), units) << amount;
    }
}

TEST_F(MissionProgress, ALoopMissionCompletesOnlyWithinOneLoop) {
    Day day;
    const auto loop = day.Add(MissionMetrics::PaintCollect, MissionScopes::Loop, 50000);
    const auto game = day.Add(MissionMetrics::PaintCollect, MissionScopes::Game, 90000);
    for (int each = 0; each < 2; ++each) {
        // The empty scope list leaves no scope out, so both missions take 30000 each round. The
        // clear then drops the loop's share, while the game's buffer grows to 60000.
        MissionProgressController::AddProgress(day.Missions, MissionMetrics::PaintCollect, 30000, {});
        EXPECT_TRUE(MissionProgressController::ClearBuffers(day.Missions, MissionScopes::Loop));
    }
    EXPECT_EQ(loop->Current(), 0);
    EXPECT_EQ(game->BufferedProgress(), 60000);

    // 50000 at one go meets the loop's target exactly. The game reaches 60000 + 50000 = 110000,
    // which Current keeps in full although the target is 90000.
    MissionProgressController::AddProgress(day.Missions, MissionMetrics::PaintCollect, 50000, {});
    EXPECT_TRUE(loop->IsCompleted());
    EXPECT_EQ(day.Completed, 2);
    EXPECT_EQ(game->Current(), 110000);
}

TEST_F(MissionProgress, EndingAGameAlsoEndsItsLoopsButNotTheOtherWayRound) {
    Day day;
    const auto loop = day.Add(MissionMetrics::Kills, MissionScopes::Loop, 10);
    const auto game = day.Add(MissionMetrics::Kills, MissionScopes::Game, 10);
    const auto lasting = day.Add(MissionMetrics::Kills, MissionScopes::Default, 10);
    MissionProgressController::AddProgress(day.Missions, MissionMetrics::Kills, 2, {});
    EXPECT_TRUE(MissionProgressController::ClearBuffers(day.Missions, MissionScopes::Loop));
    EXPECT_EQ(game->BufferedProgress(), 2);
    // The loop mission lost its first 2 above and needs new progress here, or the game's clear
    // would have nothing of the loop's to remove.
    MissionProgressController::AddProgress(day.Missions, MissionMetrics::Kills, 2, {});
    EXPECT_TRUE(MissionProgressController::ClearBuffers(day.Missions, MissionScopes::Game));
    EXPECT_EQ(loop->BufferedProgress() + game->BufferedProgress(), 0);
    EXPECT_EQ(lasting->Current(), 4);
    // False says that nothing was dropped, as both buffers are empty by now.
    EXPECT_FALSE(MissionProgressController::ClearBuffers(day.Missions, MissionScopes::Days));
}

TEST_F(MissionProgress, OnlyTheNamedScopesAndTheSameMetricHearAReport) {
    Day day;
    const auto loop = day.Add(MissionMetrics::PaintCollect, MissionScopes::Loop, 100);
    const auto game = day.Add(MissionMetrics::PaintCollect, MissionScopes::Game, 100);
    // Its scope is among those named below, so it is the other metric alone that keeps it at 0.
    const auto kills = day.Add(MissionMetrics::Kills, MissionScopes::Default, 100);
    const Scopes starting{MissionScopes::Default, MissionScopes::Game};
    EXPECT_TRUE(MissionProgressController::AddProgress(day.Missions, MissionMetrics::PaintCollect, 10, starting));
    EXPECT_EQ(loop->BufferedProgress(), 0);
    EXPECT_EQ(game->BufferedProgress(), 10);
    EXPECT_EQ(kills->Current(), 0);
}

TEST_F(MissionProgress, ADelayedClearIsReplacedOrCancelledAndNeedsTheWeekToRun) {
    // The week's missions are off, so nothing is scheduled and a tick does nothing.
    const auto controller = MakeRef<MissionProgressController>();
    controller->ClearScopeDelayed(MissionScopes::OpponentZone, 2);
    EXPECT_FALSE(controller->HasPendingClear());
    controller->Update();
    controller->RegisterProgress(MissionMetrics::Kills, 1);
    controller->CancelClearScopeDelayed();
    EXPECT_FALSE(controller->HasPendingClear());
}

TEST_F(MissionBus, FiresReachEverySubscriberInOrder) {
    const auto bus = MakeRef<MissionEventBus>();
    // This fire has no subscribers yet. It must pass quietly and not be replayed to later ones, or
    // the order would hold more than 1, 2.
    bus->FireMissionClaim(nullptr);
    std::vector<int> order;
    bus->MissionClaim.Subscribe([&order](const Handle<MissionInstanceModel>&) { order.push_back(1); });
    bus->MissionClaim.Subscribe([&order](const Handle<MissionInstanceModel>&) { order.push_back(2); });
    bus->FireMissionClaim(nullptr);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

} // namespace

} // namespace Corvel
