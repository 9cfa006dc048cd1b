#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "economy/CurrenciesController.h"
#include "economy/Currency.h"
#include "engine/scene/Node.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/spawning/SpawnManager.h"
#include "journeys/HomeJourney.h"
#include "meta/events/EventsController.h"
#include "meta/events/collecttowin/CollectToWinController.h"
#include "meta/events/collecttowin/match/CollectToWinCollectibleView.h"
#include "meta/events/collecttowin/view/CollectToWinScreenView.h"
#include "meta/events/killtowin/KillToWinController.h"
#include "meta/events/killtowin/KillToWinScreenView.h"
#include "meta/events/teambattle/TeamBattleController.h"
#include "meta/events/teambattle/TeamBattleScreenViewV2.h"
#include "meta/home/HomeController.h"
#include "meta/home/HomeScreenView.h"
#include "ui/framework/UIController.h"

#include <gtest/gtest.h>

namespace Corvel {

namespace {

// The journeys start on a Monday; each event is given that day and no games to wait for.
constexpr std::string_view CollectToWinNow =
    R"({"Corvel.CollectToWin.Model.CollectToWinConfig": {"FirstTimeAppearance": 0}})";
constexpr std::string_view KillToWinNow = R"({"KillToWinConfig": {"FirstTimeAppearance": 0, "Crons": ["0 0 * * 1"]}})";
constexpr std::string_view TeamBattleNow =
    R"({"TeamBattleConfig": {"FirstTimeAppearance": 0, "Crons": ["0 0 * * 1"]}})";

template <class Screen>
bool IsOpen() {
    return static_cast<bool>(ServiceController::Get<UIController>()->TryGetCurrentScreen<Screen>());
}

class EventJourney : public HomeJourney {
protected:
    /// As after a match: home opens anew and asks its features what to show.
    void GoHome() {
        ServiceController::Get<UIController>()->CloseTopScreen();
        ServiceController::Get<HomeController>()->DebugForceOpen();
        _game->Wait(1.5f);
    }
};

TEST_F(EventJourney, CollectiblesLieAboutTheMatchAndTheLocalPlayerPicksThemUp) {
    Configure(CollectToWinNow);
    OpenHome();
    EXPECT_TRUE(Shows("CollectToWinSummer"));
    Look("collect-button");
    PlayFromHome();
    const auto spawner = ServiceController::Get<SpawnManager>();
    ASSERT_TRUE(spawner->FindSpawnee("CollectToWinCollectible"));
    _game->WaitUntil([&] {
        return std::ranges::any_of(spawner->SpawnedObjects(), [](const auto& item) {
            return item && item.template As<CollectToWinCollectibleView>();
        });
    });
    Look("collectibles");

    const auto controller = ServiceController::Get<CollectToWinController>();
    Handle<CollectToWinCollectibleView> collectible;
    for (const auto& item : spawner->SpawnedObjects()) {
        collectible = collectible ? collectible : item.As<CollectToWinCollectibleView>();
    }
    ASSERT_TRUE(collectible);
    collectible->Owner().SetPosition(Local().Owner().Position() + Vector3(4.f, 3.f, 0.f));
    _game->Wait(0.5f);
    Look("collectible");
    collectible->Owner().SetPosition(Local().Owner().Position());
    _game->WaitUntil([&] { return controller->CollectiblesCollectedInLastMatch() == 1; });
    _game->Wait(0.4f);
    Look("counter");
    EXPECT_EQ(controller->DataModel().CurrentCollectibleCount(), 1);
}

TEST_F(EventJourney, ReachedMilestonesPayTheirPrizesWhenThePlayerComesHome) {
    Configure(CollectToWinNow);
    OpenHome();
    const auto controller = ServiceController::Get<CollectToWinController>();
    for (int pickup = 0; pickup < 12; ++pickup) {
        EventBus::FireCollectToWinPickupCollected();
    }
    const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
    GoHome();
    ASSERT_TRUE(IsOpen<CollectToWinScreenView>());
    _game->Wait(6.f);
    Look("claimed");
    EXPECT_GT(CurrenciesController::GetCurrency(Currency::CO), coins);
    EXPECT_TRUE(controller->Milestones().front().IsClaimed);
    EXPECT_FALSE(controller->Milestones()[1].IsClaimed);
    EXPECT_EQ(controller->DataModel().LastClaimedMilestoneCollectibleCount(), 10);

    // Nothing more to claim: the home button opens the screen at once, and home asks for it no more.
    Tap("Continue");
    _game->Wait(1.f);
    EXPECT_TRUE(IsOpen<HomeScreenView>());
}

TEST_F(EventJourney, TheFirstKillOfARaceOpensItsScreenAtHome) {
    Configure(KillToWinNow);
    OpenHome();
    const auto killToWin = ServiceController::Get<KillToWinController>();
    ASSERT_TRUE(killToWin->IsActive());
    killToWin->RegisterKill();
    GoHome();
    ASSERT_TRUE(IsOpen<KillToWinScreenView>());
    _game->Wait(2.f);
    Look("race");
    EXPECT_EQ(killToWin->PlayerModels()[0].pseudoKillCount, 1);
    Tap("Close");
    EXPECT_TRUE(IsOpen<HomeScreenView>());
}

TEST_F(EventJourney, APlayerWhoFinishesFirstIsPaidTheFirstPrizeOnce) {
    Configure(KillToWinNow);
    OpenHome();
    const auto killToWin = ServiceController::Get<KillToWinController>();
    auto& players = killToWin->PlayerModels();
    players[0].killCount = 99;
    killToWin->SavePlayer(players[0]);
    killToWin->RegisterKill();
    ASSERT_EQ(players[0].finished, 0);
    const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
    GoHome();
    ASSERT_TRUE(IsOpen<KillToWinScreenView>());
    _game->Wait(3.f);
    Look("paid");
    _game->Wait(4.f);
    Look("won");
    const std::int64_t paid = CurrenciesController::GetCurrency(Currency::CO) - coins;
    EXPECT_GT(paid, 0);
    EXPECT_FALSE(killToWin->IsActive());
    GoHome();
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO) - coins, paid);
}

TEST_F(EventJourney, ATeamIsChosenOnTheBattlesFirstVisit) {
    ConfigureVariant("team-battle");
    Configure(TeamBattleNow);
    OpenHome();
    _game->Wait(1.f);
    ASSERT_TRUE(IsOpen<TeamBattleScreenViewV2>());
    _game->Wait(1.5f);
    Look("choose");
    Tap("RedTeam");
    _game->Wait(6.f);
    Look("race");
    EXPECT_EQ(TeamBattleController::Team(), TeamBattleController::RedTeam);
    EXPECT_TRUE(Shows("Team Red"));
    Tap("Back");
    _game->Wait(1.f);
    EXPECT_TRUE(IsOpen<HomeScreenView>());
    EXPECT_TRUE(Shows("TeamBattle"));
}

} // namespace

} // namespace Corvel
