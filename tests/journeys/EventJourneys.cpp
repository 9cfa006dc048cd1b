/*
 * Takes the timed events, collecting, the race for kills and the battle of two teams, through home
 * and match and checks what they show, pay and store. A journey configures its event first, opens
 * home, and then mostly feeds in progress through the event bus or the controllers instead of
 * playing for it. Next it goes home again, where a screen that is due opens, or moves the debug
 * clock past the event's end. That order matters, since home asks its features only as it opens,
 * and the events look at the clock only when a game has finished.
 */
#include "appservices/TrackedEvents.h"
#include "characters/CharactersManager.h"
#include "characters/model/CharactersDataModel.h"
#include "chests/ChestsController.h"
#include "chests/popup/PowersChestPopupView.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/signals/GameMode.h"
#include "core/storage/VandorStorage.h"
#include "core/time/DebugTimeController.h"
#include "core/time/ITimeController.h"
#include "core/time/TimeProvider.h"
#include "economy/CurrenciesController.h"
#include "economy/Currency.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/Json.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/Preferences.h"
#include "engine/input/Key.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "flow/GameFlowController.h"
#include "flow/GameReloader.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/spawning/SpawnManager.h"
#include "journeys/HomeJourney.h"
#include "meta/events/EventsController.h"
#include "meta/events/EventsDebugController.h"
#include "meta/events/collecttowin/CollectToWinConfig.h"
#include "meta/events/collecttowin/CollectToWinController.h"
#include "meta/events/collecttowin/match/CollectToWinCollectibleView.h"
#include "meta/events/collecttowin/view/CollectToWinBubbleLayoutView.h"
#include "meta/events/collecttowin/view/CollectToWinFillbarView.h"
#include "meta/events/collecttowin/view/CollectToWinPrizeBubbleView.h"
#include "meta/events/collecttowin/view/CollectToWinScreenView.h"
#include "meta/events/killtowin/KillToWinController.h"
#include "meta/events/killtowin/KillToWinPlayerView.h"
#include "meta/events/killtowin/KillToWinScreenView.h"
#include "meta/events/teambattle/TeamBattleController.h"
#include "meta/events/teambattle/TeamBattleScreenViewV2.h"
#include "meta/home/HomeController.h"
#include "meta/home/HomeScreenView.h"
#include "ui/framework/UIController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

// The journeys start on a Monday; each event is given that day and no games to wait for.
constexpr std::string_view CollectToWinNow =
    R"({"Corvel.CollectToWin.Model.CollectToWinConfig": {"FirstTimeAppearance": 0}})";
// The five cron fields are minute, hour, day, month and weekday, so this schedule fires at
// midnight on Mondays and the event's window is already open when the journey starts.
constexpr std::string_view KillToWinNow = R"({"KillToWinConfig": {"FirstTimeAppearance": 0, "Crons": ["0 0 * * 1"]}})";
constexpr std::string_view TeamBattleNow =
    R"({"TeamBattleConfig": {"FirstTimeAppearance": 0, "Crons": ["0 0 * * 1"]}})";

template <class Screen>
bool IsOpen() {
    return static_cast<bool>(ServiceController::Get<UIController>()->TryGetCurrentScreen<Screen>());
}

/// Coins and gems together, however a prize pays.
std::int64_t Wealth() {
    return CurrenciesController::GetCurrency(Currency::CO) + CurrenciesController::GetCurrency(Currency::GE);
}

// Like KillToWinNow, but with a single rig value of 1, under which one kill of the local player
// brings the opponents one kill each as well, until one of them finishes. Journeys that expect
// exact counts rely on this.
constexpr std::string_view EvenKills =
    R"({"KillToWinConfig": {"FirstTimeAppearance": 0, "Crons": ["0 0 * * 1"], "RigValues": [1]}})";

class EventJourney : public HomeJourney {
protected:
    // The offset is static and outlives the fixture; left as it is, the next journey would begin
    // with this one's clock.
    ~EventJourney() override { DebugTimeController::SetOffset({}); }

    /// Collect To Win's screen, opened from its button at home with the event running.
    Handle<CollectToWinScreenView> OpenCollectingScreen() {
        // Gives an empty handle if the screen does not open within 5 seconds, so callers have to
        // assert on it. The 2 seconds after that let the screen come to rest before positions on
        // it are measured.
        Configure(CollectToWinNow);
        OpenHome();
        Tap("CollectToWinSummer");
        _game->WaitUntil([] { return IsOpen<CollectToWinScreenView>(); }, 5.f);
        _game->Wait(2.f);
        return ServiceController::Get<UIController>()->TryGetCurrentScreen<CollectToWinScreenView>();
    }

    /// Moves the clock on, and ends a game, after which the events are looked at again.
    void Later(double hours) {
        // The hours add to the offset already set: Later(24) and then Later(30) stand 54 hours
        // past the start. The finished game is what makes the events look at the clock, so
        // Later(0) has its use too, to have a changed configuration noticed.
        TimeProvider::SetUseDebugDate(true);
        DebugTimeController::SetOffset(DebugTimeController::Offset() + TimeSpan::FromHours(hours));
        EventBus::FireGameFinishedAllModes(GameMode::Default);
        _game->Wait(0.1f);
    }

    /// The local player's race, with its kills set and saved.
    static Handle<KillToWinController> RaceAt(int kills) {
        // Index 0 is the local player. The model is changed through a reference, so the running
        // race sees the new count, and SavePlayer stores it as well for a journey that restarts
        // the game.
        const auto killToWin = ServiceController::Get<KillToWinController>();
        auto& local = killToWin->PlayerModels()[0];
        local.killCount = kills;
        killToWin->SavePlayer(local);
        return killToWin;
    }

    /// A battle won, whose prize is a chest, over when the player comes back: its screen offers the prize. With a race
    /// that ran out too, whose place is paid on its own screen at home after the battle's.
    void OfferABattlesChest(bool withARace) {
        ConfigureVariant("team-battle");
        Configure(TeamBattleNow);
        if (withARace) {
            Configure(KillToWinNow);
        }
        OpenHome();
        // The prize is to be a powers chest, so the powers are discovered and their configuration
        // loaded before any prize can fall due.
        CharactersDataModel::MarkPowersDiscovered();
        ASSERT_TRUE(ServiceController::Get<CharactersManager>()->EnsurePowersConfigurationLoaded());
        // Stands in for a match played for the red team: team, score and the just-played mark are
        // static state, set before home next opens.
        TeamBattleController::SetTeam(TeamBattleController::RedTeam);
        TeamBattleController::SetLocalPlayerScore(2);
        TeamBattleController::JustPlayed = true;
        if (withARace) {
            RaceAt(5);
        }
        // This visit comes while the battle still runs. The 49 hours after it outlast the battle
        // and also the race's 48, and the next opening of home brings up the battle's screen with
        // its prize.
        GoHome();
        Later(49.0);
        GoHome();
        ASSERT_TRUE(IsOpen<TeamBattleScreenViewV2>());
        _game->Wait(2.f);
    }

    /// As after a match: home opens anew and asks its features what to show.
    void GoHome() {
        // The old screen is closed first so that home is opened anew and not merely uncovered. The
        // wait then gives a feature with something to show the time to put its screen on top.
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
    ASSERT_TRUE(spawner->FindSpawnee("collect_to_win_collectable"));
    _game->WaitUntil([&] {
        return std::ranges::any_of(spawner->SpawnedObjects(), [](const auto& item) {
            // A spawned item may be gone by the time it is looked at, so the handle is tested
            // first. The template keyword is needed because the item's type depends on the generic
            // lambda.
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
    // Offset by (4, 3), the collectible lies 5 units from the player: near enough for the picture,
    // too far to be picked up. Put on the player's own position next, it is collected.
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
    EXPECT_FALSE(Shows("CollectToWinSummer/Badge")) << "nothing collected yet: no count on the button";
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
    // Twelve pickups pass the first milestone, at 10, and not the second. What is stored is the
    // requirement that was paid, 10, and not the count of 12.
    EXPECT_EQ(controller->DataModel().LastClaimedMilestoneCollectibleCount(), 10);

    // Nothing more to claim: the home button opens the screen at once, and home asks for it no more. Continue takes
    // Enter too.
    _game->Press(Key::Enter);
    _game->Wait(1.f);
    EXPECT_TRUE(IsOpen<HomeScreenView>());
    // The string is a piece of the description that Shows searches: a node's path, then its text.
    // This ties the 12 to the badge, where the number alone could match some other text.
    EXPECT_TRUE(Shows(R"(CollectToWinSummer/Badge/Text","text":"12")")) << "the button counts what was collected";

    // Opened again from its button at home, it is left with Escape as with Continue.
    Tap("CollectToWinSummer");
    ASSERT_TRUE(_game->WaitUntil([] { return IsOpen<CollectToWinScreenView>(); }, 5.f));
    _game->Wait(2.f);
    _game->Press(Key::Escape);
    EXPECT_TRUE(_game->WaitUntil([] { return IsOpen<HomeScreenView>(); }, 3.f));
}

TEST_F(EventJourney, InAWideWindowTheCollectingScreensBarStandsBesideItsMilestones) {
    _screenSize = {1920, 1080};
    const Handle<CollectToWinScreenView> view = OpenCollectingScreen();
    ASSERT_TRUE(view);
    const Node& screen = view->Owner();
    // Corners 0 and 2 lie diagonally across the rectangle, so their x values are its left and
    // right edges.
    const auto span = [](const Node& node) {
        const auto corners = node.Get<RectTransform>()->WorldCorners();
        return std::pair{corners[0].x, corners[2].x};
    };
    const auto [barLeft, barRight] = span(screen.GetInChildren<CollectToWinFillbarView>()->Owner());
    const auto [bubblesLeft, bubblesRight] = span(screen.GetInChildren<CollectToWinBubbleLayoutView>()->Owner());
    // A narrow bar on the left, and the milestones beside it.
    EXPECT_LT(barRight - barLeft, (bubblesRight - bubblesLeft) / 4.f);
    EXPECT_LT(barRight, bubblesLeft);
    Look("wide");
}

TEST_F(EventJourney, EachMilestonesConnectorRisesToTheNextOneAndTheLastHasNone) {
    const Handle<CollectToWinScreenView> view = OpenCollectingScreen();
    ASSERT_TRUE(view);
    const Node& screen = view->Owner();
    const auto middle = [](const Node& node) {
        const auto corners = node.Get<RectTransform>()->WorldCorners();
        return (corners[0].y + corners[2].y) / 2.f;
    };
    // Nearest the bar's foot is the first milestone.
    std::vector<Handle<CollectToWinPrizeBubbleView>> bubbles = screen.GetAllInChildren<CollectToWinPrizeBubbleView>();
    ASSERT_GE(bubbles.size(), 2u);
    // The search need not give the bubbles in the order of the milestones. In the loop the next
    // bubble has to be the one with the next higher requirement, so they are sorted by it.
    std::ranges::sort(bubbles, {}, [](const auto& bubble) { return bubble->MilestoneModel->Requirement; });
    for (std::size_t index = 0; index < bubbles.size(); ++index) {
        const Node& line = *bubbles[index]->Owner().Find("Line");
        if (index + 1 == bubbles.size()) {
            EXPECT_FALSE(line.ActiveSelf());
            continue;
        }
        ASSERT_TRUE(line.ActiveSelf()) << index;
        // It spans from this bubble's middle to the next one's, and runs on below neither.
        const float own = middle(*bubbles[index]->Owner().Find("Scale"));
        const float next = middle(*bubbles[index + 1]->Owner().Find("Scale"));
        // The line's middle may stray from the midpoint of the two bubbles by a quarter of their
        // distance: with middles at 100 and 200 it has to lie between 125 and 175. A line that
        // runs down from its bubble, or one centred on it, fails.
        EXPECT_NEAR(middle(line), (own + next) / 2.f, std::abs(next - own) / 4.f) << index;
    }
}

TEST_F(EventJourney, TheBarsFillStopsLevelWithTheMilestoneReached) {
    Configure(CollectToWinNow);
    OpenHome();
    const auto controller = ServiceController::Get<CollectToWinController>();
    // Read from the controller instead of written out, so the journey follows the configured
    // milestones. Exactly that many pickups are fired, which puts the fill's goal at the second
    // bubble and not past it.
    const int second = controller->Milestones()[1].Requirement;
    for (int pickup = 0; pickup < second; ++pickup) {
        EventBus::FireCollectToWinPickupCollected();
    }
    GoHome();
    ASSERT_TRUE(IsOpen<CollectToWinScreenView>());
    _game->Wait(6.f);
    Look("second-milestone");
    const Node& screen = ServiceController::Get<UIController>()->TryGetCurrentScreen<CollectToWinScreenView>()->Owner();
    const auto middle = [](const Node& node) {
        const auto corners = node.Get<RectTransform>()->WorldCorners();
        return (corners[0].y + corners[2].y) / 2.f;
    };
    const float top = screen.GetInChildren<CollectToWinFillbarView>()->fill->WorldCorners()[2].y;
    std::vector<Handle<CollectToWinPrizeBubbleView>> bubbles = screen.GetAllInChildren<CollectToWinPrizeBubbleView>();
    std::ranges::sort(bubbles, {}, [](const auto& bubble) { return bubble->MilestoneModel->Requirement; });
    ASSERT_GE(bubbles.size(), 3u);
    // With bubble middles at 100, 200 and 320, the fill's top must lie within 30 of 200 for the
    // upper neighbour and within 25 for the lower one, so the closer neighbour decides.
    const float reached = middle(*bubbles[1]->Owner().Find("Scale"));
    const float below = middle(*bubbles[0]->Owner().Find("Scale"));
    const float above = middle(*bubbles[2]->Owner().Find("Scale"));
    // Nearer the milestone reached than halfway to either of its neighbours.
    EXPECT_LT(std::abs(top - reached), std::abs(above - reached) / 4.f)
        << top << " " << below << " " << reached << " " << above;
    EXPECT_LT(std::abs(top - reached), std::abs(reached - below) / 4.f);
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
    // Each opponent is named, and keeps its name.
    for (std::size_t racer = 1; racer < killToWin->PlayerModels().size(); ++racer) {
        // The name is worked out here from the model, so finding it on the screen shows that
        // NameOf gives the same answer again for one racer. The quotation marks in the search make
        // the name match as a whole and not inside a longer one.
        const std::string name = KillToWinPlayerView::NameOf(killToWin->PlayerModels()[racer]);
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(Shows("\"" + name + "\"")) << racer;
    }
    Tap("Close");
    EXPECT_TRUE(IsOpen<HomeScreenView>());
}

TEST_F(EventJourney, APlayerWhoFinishesFirstIsPaidTheFirstPrizeOnce) {
    Configure(KillToWinNow);
    OpenHome();
    const auto killToWin = RaceAt(99);
    auto& players = killToWin->PlayerModels();
    killToWin->RegisterKill();
    // Places count from zero: the kill takes the count from 99 to the target of 100 with nobody
    // through before, so 0 is the first place.
    ASSERT_EQ(players[0].finished, 0);
    // Taken after the winning kill, because the prize is paid on the race's screen. The last visit
    // home is compared with the same figure, so a second payment would show.
    const std::int64_t before = Wealth();
    GoHome();
    ASSERT_TRUE(IsOpen<KillToWinScreenView>());
    _game->Wait(3.f);
    Look("paid");
    _game->Wait(4.f);
    Look("won");
    const std::int64_t paid = Wealth() - before;
    EXPECT_GT(paid, 0);
    EXPECT_FALSE(killToWin->IsActive());
    GoHome();
    EXPECT_EQ(Wealth() - before, paid);
}

TEST_F(EventJourney, ATeamIsChosenOnTheBattlesFirstVisit) {
    ConfigureVariant("team-battle");
    Configure(TeamBattleNow);
    OpenHome();
    _game->Wait(1.f);
    // The battle's screen has come up at home by itself, without a tap. After the choice it goes
    // on to the race, and Back leaves it for home.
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

TEST_F(EventJourney, AnInstanceEndsWithItsWindowAndItsProgressIsReset) {
    Configure(CollectToWinNow);
    OpenHome();
    const auto controller = ServiceController::Get<CollectToWinController>();
    for (int pickup = 0; pickup < 3; ++pickup) {
        EventBus::FireCollectToWinPickupCollected();
    }
    const int index = controller->DataModel().CollectibleIndex();
    Later(24.0);
    EXPECT_TRUE(EventsController::IsEventActive(EventId::CollectToWinSummer));
    EXPECT_EQ(controller->DataModel().CurrentCollectibleCount(), 3);
    // 24 + 30 = 54 hours from the start: the first step was still inside the window, this one is
    // past it.
    Later(30.0);
    EXPECT_FALSE(EventsController::IsEventActive(EventId::CollectToWinSummer));
    EXPECT_FALSE(controller->DataModel().IsEventActive());
    EXPECT_EQ(controller->DataModel().CurrentCollectibleCount(), 0);
    // Ending the instance resets the count and moves on by one to the next collectible, while the
    // controller's count for the last match stays at 3.
    EXPECT_EQ(controller->DataModel().CollectibleIndex(), index + 1);
    // A pickup after the end counts for nothing, not even for the last match.
    EventBus::FireCollectToWinPickupCollected();
    EXPECT_EQ(controller->DataModel().CurrentCollectibleCount(), 0);
    EXPECT_EQ(controller->CollectiblesCollectedInLastMatch(), 3);
}

TEST_F(EventJourney, APersonalPeriodRunsPastTheWindowAndDoesNotStartAgainInIt) {
    Configure(KillToWinNow);
    OpenHome();
    const DateTime start = ServiceController::Get<ITimeController>()->LocalNow();
    const auto registry = ServiceController::Get<EventsController>();
    const DateTime end = registry->LastEventEndDate(EventId::KillToWin);
    // The start was read after home had opened, a moment later than the event's own; the tolerance
    // of 0.01 hours, 36 seconds, covers the gap.
    EXPECT_NEAR((end - start).TotalHours(), 48.0, 0.01);
    const int instance = EventsController::GetLastEventInstanceId(EventId::KillToWin);
    Later(40.0);
    EXPECT_TRUE(EventsController::IsEventActive(EventId::KillToWin));
    // 40 + 9 = 49 hours, one more than the personal 48. The look at the events that ends the
    // instance must not begin a new one, which the inactive event shows.
    Later(9.0);
    EXPECT_FALSE(EventsController::IsEventActive(EventId::KillToWin));
    EXPECT_EQ(VandorStorage::GetInt("KILL_TO_WIN_LAST_ENDED"), instance);
    EXPECT_EQ(registry->GetEventMissingTime(EventId::KillToWin), TimeSpan::Zero());
}

TEST_F(EventJourney, SwitchingAnEventOffEndsItWithoutTellingItsController) {
    Configure(CollectToWinNow);
    OpenHome();
    FeatureManager::Configuration().CollectToWin.Config().IsEnabled = false;
    // The clock stays where it is; the call only has the events looked at again, now with this one
    // disabled.
    Later(0.0);
    EXPECT_FALSE(EventsController::IsEventActive(EventId::CollectToWinSummer));
    // The data model still calls the event active, unlike after a window that has run out, where
    // the controller hears of the end and resets it.
    EXPECT_TRUE(ServiceController::Get<CollectToWinController>()->DataModel().IsEventActive());
}

TEST_F(EventJourney, TheDebugOverrideRunsEveryEventOnADailyWindowWhateverTheGamesPlayed) {
    OpenHome();
    EXPECT_FALSE(EventsController::IsEventActive(EventId::KillToWin));
    ServiceController::Get<EventsDebugController>()->OnOverrideChanged(true);
    const DateTime now = ServiceController::Get<ITimeController>()->LocalNow();
    const auto registry = ServiceController::Get<EventsController>();
    EXPECT_TRUE(EventsController::IsEventActive(EventId::KillToWin));
    EXPECT_TRUE(EventsController::IsEventActive(EventId::CollectToWinSummer));
    // Kill to win keeps its own 48 hours from the start; collect to win too.
    EXPECT_NEAR((registry->LastEventEndDate(EventId::KillToWin) - now).TotalHours(), 48.0, 0.01);
    ServiceController::Get<EventsDebugController>()->OnOverrideChanged(false);
    EXPECT_FALSE(EventsController::IsEventActive(EventId::KillToWin));
    EXPECT_EQ(VandorStorage::GetInt(EventsDebugController::OverridingKey), 0);
}

TEST_F(EventJourney, AnOpponentWhoFinishesTakesThatKillFromTheOpponentsAfterIt) {
    Configure(EvenKills);
    OpenHome();
    const auto killToWin = ServiceController::Get<KillToWinController>();
    auto& players = killToWin->PlayerModels();
    // One count per player in the order of the models, the local player first. A kill walks along
    // them: 10 becomes 11, 50 becomes 51, 99 becomes 100, where that opponent finishes, and those
    // after it stay where they are.
    const int kills[] = {10, 50, 99, 40, 30, 20};
    for (std::size_t index = 0; index < players.size(); ++index) {
        players[index].killCount = kills[index];
        players[index].finished = KillToWinPlayerModel::NotFinished;
    }
    killToWin->RegisterKill();
    EXPECT_EQ(players[0].killCount, 11);
    EXPECT_EQ(players[1].killCount, 51);
    EXPECT_EQ(players[2].killCount, 100);
    EXPECT_EQ(players[2].finished, 0);
    EXPECT_EQ(players[3].killCount, 40);
    EXPECT_EQ(players[5].killCount, 20);

    // With two opponents through, the player who reaches the target takes third place.
    players[1].killCount = 100;
    // Places 0 and 1 are taken by now, so the local player's hundredth kill gives place 2.
    // Reaching the target also asks for the race's screen to open by itself.
    players[1].finished = 1;
    players[0].killCount = 99;
    killToWin->RegisterKill();
    EXPECT_EQ(players[0].finished, 2);
    EXPECT_TRUE(killToWin->AutoOpenRequested());
    // Further kills change nothing.
    killToWin->RegisterKill();
    EXPECT_EQ(players[0].killCount, 100);
}

TEST_F(EventJourney, ARaceThatRunsOutPaysThePlayersPlaceOnTheSpot) {
    Configure(EvenKills);
    OpenHome();
    const auto killToWin = RaceAt(50);
    const std::int64_t before = Wealth();
    const int instance = EventsController::GetLastEventInstanceId(EventId::KillToWin);
    // 49 hours outlast the race's 48. The player is at home at that moment, so the screen opens
    // without a new visit, and 50 kills, short of the target, still earn the prize of a place.
    Later(49.0);
    ASSERT_TRUE(IsOpen<KillToWinScreenView>());
    _game->Wait(6.f);
    Look("ended");
    const std::int64_t paid = Wealth() - before;
    EXPECT_GT(paid, 0);
    EXPECT_TRUE(killToWin->Completed());
    EXPECT_EQ(VandorStorage::GetInt("KILL_TO_WIN_LAST_ENDED"), instance);
    // The same instance ending again is ignored.
    killToWin->OnEventExpired(instance);
    _game->Wait(6.f);
    EXPECT_EQ(Wealth() - before, paid);
}

TEST_F(EventJourney, OfTwoSchedulesThatFireTogetherTheFirstSetsTheWindow) {
    // The first two schedules are two ways to write midnight on Monday and fire at the same
    // instant, one with 30 hours and the other with 60. The earlier in the list wins, so the end
    // is 06:00 on Tuesday and not noon on Wednesday.
    Configure(R"({"KillToWinConfig": {"FirstTimeAppearance": 0, "Crons": ["0 0 * * 1", "0 0 * * mon", "0 0 5 1 *"],
                  "ScheduleTypes": [1, 1, 9], "DurationsInHours": [30, 60, 90], "BleedingTimesInHours": [0, 0, 0]}})");
    OpenHome();
    // The third cannot be looked up, at each of the two lookups of the start.
    ExpectErrors(2);
    // The end and the instance id both follow from the schedule's midnight, not from the moment
    // home opened, so they are compared exactly and without a tolerance.
    const DateTime monday(2027, 1, 4);
    const auto registry = ServiceController::Get<EventsController>();
    EXPECT_EQ(registry->LastEventEndDate(EventId::KillToWin), monday.AddHours(30));
    EXPECT_EQ(EventsController::GetLastEventInstanceId(EventId::KillToWin), EventsController::InstanceIdOf(monday));
}

TEST_F(EventJourney, TheSimulatedRaceFollowsItsSeed) {
    ConfigureVariant("team-battle");
    Configure(TeamBattleNow);
    OpenHome();
    const auto battle = ServiceController::Get<TeamBattleController>();
    // The end is read once and passed to the next three simulations, and no wait comes between
    // them, which leaves the seed as the only thing changed.
    const DateTime end = battle->EndDate();
    TeamBattleController::SetSeed(77);
    const TeamBattleData first = battle->GenerateTeamBattleData(end);
    EXPECT_EQ(battle->GenerateTeamBattleData(end).ToString(), first.ToString());
    TeamBattleController::SetSeed(78);
    EXPECT_NE(battle->GenerateTeamBattleData(end).ToString(), first.ToString());
    // Before the battle has begun, both teams have their least.
    TeamBattleController::SetLocalPlayerScore(4);
    // An end put off by seven days moves the battle's start past the present, which gives the
    // scores of a battle that has not begun.
    const TeamBattleData early = battle->GenerateTeamBattleData(end.AddDays(7));
    EXPECT_EQ(early.TheirScore, 2);
    EXPECT_EQ(early.OurScore, 5);
}

TEST_F(EventJourney, ABattleWonOnceOffersItsPrizeWhenItIsOver) {
    ConfigureVariant("team-battle");
    Configure(TeamBattleNow);
    OpenHome();
    TeamBattleController::SetTeam(TeamBattleController::BlueTeam);
    TeamBattleController::SetLocalPlayerScore(1);
    TeamBattleController::JustPlayed = true;
    ServiceController::Get<UIController>()->CloseTopScreen();
    ServiceController::Get<HomeController>()->DebugForceOpen();
    _game->Wait(1.5f);
    EXPECT_FALSE(TeamBattleController::BattlePrizeToRedeem());
    GoHome();
    Later(49.0);
    // The prize falls due when the events are looked at after the end, before home opens; the
    // visit that follows only brings up its screen.
    EXPECT_TRUE(TeamBattleController::BattlePrizeToRedeem());
    GoHome();
    ASSERT_TRUE(IsOpen<TeamBattleScreenViewV2>());
    Look("battle-over");
    _game->Wait(2.f);
    Look("redeem");
    const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
    Tap("Redeem");
    _game->Wait(2.f);
    EXPECT_GT(CurrenciesController::GetCurrency(Currency::CO), coins);
    EXPECT_EQ(TeamBattleController::Team(), TeamBattleController::NoTeam);
    EXPECT_FALSE(TeamBattleController::BattlePrizeToRedeem());
}

TEST_F(EventJourney, ABattlesChestIsKeptFromTheRedeemTapUntilItShows) {
    // An ASSERT inside the helper returns from the helper alone; the wrapper ends this journey too
    // if the battle could not be set up.
    ASSERT_NO_FATAL_FAILURE(OfferABattlesChest(/*withARace=*/false));
    const auto pending = [] {
        return Json::TryParse(Preferences::GetString(ChestsController::PendingKey)).value_or(Json());
    };
    Tap("Redeem");
    // The battle is over for the player at the tap; its chest must outlive a quit before the popup.
    EXPECT_FALSE(TeamBattleController::BattlePrizeToRedeem());
    // Copied right after the tap, because the chest must be stored before its popup opens. Its id
    // is later matched with the prize on show, and the entry still has to be there while the chest
    // is open.
    const Json stored = pending();
    ASSERT_EQ(stored.Size(), 1u);
    const auto chests = ServiceController::Get<ChestsController>();
    ASSERT_TRUE(_game->WaitUntil([&] { return chests->IsOpen(); }, 5.f));
    EXPECT_EQ(chests->CurrentPrize->Id, stored.At(0)["Id"].AsInt());
    EXPECT_EQ(pending().Size(), 1u);
    // Home, which looks for stored chests, comes after it: this one is not queued to show a second time.
    EXPECT_TRUE(chests->PendingChests.empty());
}

TEST_F(EventJourney, ABattlesChestShowsThoughARaceThatRanOutTooOpensItsScreenAtHome) {
    ASSERT_NO_FATAL_FAILURE(OfferABattlesChest(/*withARace=*/true));
    Tap("Redeem");
    const Json stored = Json::TryParse(Preferences::GetString(ChestsController::PendingKey)).value_or(Json());
    ASSERT_EQ(stored.Size(), 1u);
    // Noted before the race's screen opens, since the race may store a chest of its own, and the
    // first entry need not be the battle's by then.
    const int battleChest = stored.At(0)["Id"].AsInt();
    const auto chests = ServiceController::Get<ChestsController>();
    // An open popup is not enough, as it could show another chest: the prize in it must carry the
    // battle's id. The current prize is tested before its id is read, since there may be none.
    const auto shown = [&] {
        return ServiceController::Get<UIController>()->TryGetOpenPopup<PowersChestPopupView>() &&
               chests->CurrentPrize && chests->CurrentPrize->Id == battleChest;
    };
    EXPECT_TRUE(_game->WaitUntil(shown, 10.f)) << "the battle's chest is shown in this session";
}

TEST_F(EventJourney, ARaceThatRunsOutOffHomeStillPaysThePlayersPlaceAfterARestart) {
    Configure(EvenKills);
    OpenHome();
    const auto killToWin = RaceAt(50);
    const std::int64_t before = Wealth();
    // It runs out while the shop is open, so its screen waits for home; the game is quit before that.
    Tap("UI/NavBar/Mover/Bar/Shop");
    Later(49.0);
    ASSERT_FALSE(IsOpen<KillToWinScreenView>());
    // A handle to the old game's controller, kept to tell the two games apart: it turns false once
    // the old one is torn down. Without it, the wait below could be met by the old game. The new
    // game's services may not exist yet either, hence TryGet there.
    const auto flow = ServiceController::Get<GameFlowController>();
    GameReloader::ReloadGame();
    // Two days on, the return has won the skin of the days' mission too, whose reveal comes first.
    const auto revealed = [&] { return !flow && ServiceController::TryGet<UIController>() && Shows("Tap to open"); };
    ASSERT_TRUE(_game->WaitUntil(revealed, 10.f));
    _game->Wait(1.f);
    _game->Tap(Vector2{270.f, 480.f});
    ASSERT_TRUE(Reaches("Continue"));
    Tap("Buttons/Continue");
    const auto shown = [&] { return IsOpen<KillToWinScreenView>(); };
    ASSERT_TRUE(_game->WaitUntil(shown, 10.f));
    _game->Wait(6.f);
    EXPECT_GT(Wealth(), before);
    EXPECT_EQ(VandorStorage::GetInt("KILL_TO_WIN_ACTIVE"), 0);
}

TEST_F(EventJourney, ARacesChestIsShownAtHomeThoughItsScreenClosesBeforeItOpens) {
    Configure(KillToWinNow);
    OpenHome();
    CharactersDataModel::MarkPowersDiscovered();
    ASSERT_TRUE(ServiceController::Get<CharactersManager>()->EnsurePowersConfigurationLoaded());
    const TrackedEvents events;
    const auto killToWin = RaceAt(99);
    killToWin->RegisterKill();
    const auto stored = [] {
        return Json::TryParse(Preferences::GetString(ChestsController::PendingKey)).value_or(Json()).Size();
    };
    GoHome();
    ASSERT_TRUE(IsOpen<KillToWinScreenView>());
    // The first place's chest is stored as it is handed out; the screen goes before it opens.
    ASSERT_TRUE(_game->WaitUntil([&] { return stored() == 1; }, 10.f));
    const auto chests = ServiceController::Get<ChestsController>();
    // The wait has stopped between storing and opening. Going home now closes the race's screen
    // with the chest still unopened, so it is home that has to show it.
    ASSERT_FALSE(chests->IsOpen());
    GoHome();
    ASSERT_TRUE(_game->WaitUntil([&] { return chests->IsOpen(); }, 5.f)) << "home shows it in this session";
    EXPECT_EQ(stored(), 1u) << "stored once";
    // Both the start of the line and the source are matched, so an opening reported under another
    // name is left out, and the same one reported twice gives 2.
    const auto openings = std::ranges::count_if(TrackedEvents::Lines(), [](const std::string& line) {
        return line.starts_with("new_item") && line.find(R"(source="kill_to_win")") != std::string::npos;
    });
    EXPECT_EQ(openings, 1) << "counted once, under the race's name";
    _game->Wait(1.5f);
    Look("race-chest-at-home");
}

} // namespace

} // namespace Corvel
