/*
 * Plays whole matches in the running game and checks how they end, pay out, pause, revive and make
 * way for the next. A test lays its configuration first, because a start hands the driver the
 * overlays laid until then, and then boots through `StartMatch` or `StartEmptyMatch`. From there
 * it acts as a player would, through keys, taps and window focus on `_game`, or calls the match
 * and the local player directly. Many checks are timed: a position or balance read at one step is
 * the reference for later ones, so the waits between them belong to what is tested and cannot be
 * moved or shortened freely.
 */
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "economy/CurrenciesController.h"
#include "engine/input/Key.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "features/FeatureManager.h"
#include "features/ReviveArgs.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/config/GameplayConfig.h"
#include "gameplay/match/pause/PlayerPause.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "journeys/MatchJourney.h"
#include "meta/chapters/season/ChaptersExplanationPopupView.h"
#include "meta/world/WorldV3PlayerModel.h"
#include "ui/framework/UIController.h"
#include "ui/framework/UIPopupView.h"

namespace Corvel {

namespace {

class MatchFlowJourney : public MatchJourney {
protected:
    /// From now on, notes the signals that end a match.
    void RecordSignals() {
        // `note` builds one handler per name. The handler takes any arguments, so the same body
        // fits signals of different signatures, and it appends its name, which leaves `_signals`
        // in the order of raising.
        const auto note = [this](std::string name) { return [this, name](auto...) { _signals.push_back(name); }; };
        // Two of the signals belong to the match controller and four to the global bus; one shared
        // list is what shows their order across both.
        Match().OnGameFinish.Subscribe(note("finish"));
        Match().OnGameEndScreen.Subscribe(note("end screen"));
        EventBus::GameFinishedAllModes.Subscribe(note("all modes"));
        EventBus::GameEnded.Subscribe(note("ended"));
        EventBus::CoreMatchFinished.Subscribe(note("core"));
        EventBus::PostGameFinishedAllModes.Subscribe(note("post"));
    }

    // Starts another match in the same running game, with no new boot, so that whatever the last
    // match left behind would show.
    void PlayAgain() {
        Match().Play();
        // The roster is asked first because `Local()` dereferences the main player, which may not
        // exist for some frames after `Play`.
        ASSERT_TRUE(_game->WaitUntil([] { return Roster().MainPlayer() && Local().IsStarted(); }));
    }

    // The player's balance, not the coins collected in the current match, which the match counts
    // apart until it pays them.
    static int64_t Coins() { return CurrenciesController::GetCurrency(Currency::CO); }
    // Empty when no popup is open, and also while one is still on its way in.
    static std::string Popup() {
        const auto open = ServiceController::Get<UIController>()->CurrentPopup();
        return open ? open->TypeName() : std::string();
    }
    static Vector2 Position() { return Local().Position2D(); }
    static float CameraSize() { return GameplayController::GetCamera()->OrthographicSize(); }

    std::vector<std::string> _signals;
};

TEST_F(MatchFlowJourney, ALostMatchRaisesItsSignalsOnceInOrderAndPaysWhatWasCollected) {
    StartEmptyMatch({});
    // `StartEmptyMatch` has already called `Play`, so this second call lands in a running match;
    // the count of 1 shows that it is not counted as another game.
    Match().Play();
    EXPECT_EQ(Match().GameCountThisSession(), 1);
    EXPECT_FLOAT_EQ(Time::FixedStep(), 1.f / 60.f);

    const int64_t before = Coins();
    // The loop leaves the start zone and closes in it again. It encloses about 20 x 20 = 400 of
    // the arena's 80 x 80 = 6400, some 6.25 percent, hence the 5 percent expected below.
    ASSERT_TRUE(DriveThrough({{0.f, 20.f}, {20.f, 20.f}, {20.f, 0.f}, {0.f, 0.f}}));
    // Coins and percent are read before the death, since the payout and the recorded result are
    // compared with them afterwards.
    const int64_t earned = Match().CoinsGameplay();
    const float percent = Local().ZonePercent();
    EXPECT_GT(percent, 5.f);

    RecordSignals();
    Local().KillPlayer(/*fromVictory=*/false);
    // The wait ends at six names; comparing the whole list then catches a wrong order as well as a
    // name raised twice by that time.
    ASSERT_TRUE(_game->WaitUntil([&] { return _signals.size() >= 6; }));
    EXPECT_EQ(_signals, (std::vector<std::string>{"finish", "all modes", "ended", "end screen", "core", "post"}));
    // The share is cut to a whole number, not rounded: 6.7 counts as 6.
    EXPECT_EQ(Match().LastCompletedPercent(), static_cast<int>(percent));
    EXPECT_EQ(Coins(), before + earned);
    EXPECT_FALSE(Match().IsInGame());

    PlayAgain();
    EXPECT_EQ(Match().CoinsGameplay(), 0);
}

TEST_F(MatchFlowJourney, AWonMatchCountsInFullAndLeavesRoomForTheNext) {
    StartEmptyMatch({});
    RecordSignals();
    Local().DebugFillLevelCompletely();
    // "post" is the last signal of a match's end, as the lost match above shows, so the result is
    // complete once it is noted.
    ASSERT_TRUE(_game->WaitUntil([&] { return std::ranges::count(_signals, "post") == 1; }));
    EXPECT_EQ(Match().LastCompletedPercent(), 100);
    _game->Wait(1.f);
    // The winner must have left the roster. Otherwise `PlayAgain` would find the old player and
    // return before the new one has landed.
    EXPECT_FALSE(Roster().MainPlayer());
    PlayAgain();
}

TEST_F(MatchFlowJourney, ThePointerSteersFromAnywhereAndTheCameraKeepsThePlayerInTheMiddle) {
    StartEmptyMatch({});
    // `StartEmptyMatch` leaves the player steered at 90 degrees; that is released so that the drag
    // alone sets the direction.
    _game->Steer(std::nullopt);
    // The drag starts in the lower right of the 540 x 960 window, far from the player in the
    // middle, and goes 300 pixels to the left.
    _game->Drag({400.f, 700.f}, {100.f, 700.f}, 1.5f);
    EXPECT_LT(Local().Position2D().x, -8.f);
    const Vector3 onScreen = GameplayController::GetCamera()->WorldToViewportPoint(Local().Position());
    // Viewport coordinates run from 0 to 1, so the middle is (0.5, 0.5). The tolerance of 0.02 is
    // about 11 pixels across the window.
    EXPECT_LT(Distance(ToVector2(onScreen), Vector2(0.5f)), 0.02f);
}

TEST_F(MatchFlowJourney, ATinyShareCountsAsOnePercent) {
    StartEmptyMatch({});
    // Cutting 0.4 to a whole number would give 0; the completed percent is held at 1 at least,
    // while the raw value keeps 0.4.
    Local().SetZonePercent(0.4f);
    Local().KillPlayer(/*fromVictory=*/false);
    EXPECT_FLOAT_EQ(Match().LastRawCompletedPercent(), 0.4f);
    EXPECT_EQ(Match().LastCompletedPercent(), 1);
}

TEST_F(MatchFlowJourney, ADeathBelowTheRequirementEndsTheMatchAfterItsScene) {
    // The start zone of radius 3 covers about 28 of 6400, under half a percent, so the player
    // stays far below the 30 needed and no revive is offered.
    Configure(R"({"Corvel.Core.Revive.ReviveRequirementsConfig": {"IsEnabled": true, "PaintPercentMin": 30},
                  "Corvel.TutorialBots.TutorialBotsConfig": {"IsEnabled": false}})");
    StartEmptyMatch({});
    // Exactly 30 passes, so the minimum is inclusive.
    EXPECT_TRUE(GameplayController::IsReviveRequirementMet(30.f));
    const auto shows = [this](std::string_view text) { return _game->Ui().Dump().find(text) != std::string::npos; };
    Local().Die({.Reason = DeathReason::hit_own_trail, .Killer = Local()});
    // The waits add up from the death: at 0.8 seconds the notice is up, at 1.8 the match still
    // runs, and by 2.4 it has ended and taken the notice with it.
    _game->Wait(0.8f);
    EXPECT_TRUE(Match().IsInGame());
    EXPECT_FALSE(Match().IsWaitingForRevive());
    EXPECT_TRUE(shows("You crossed your own trail!"));
    Look("death-notice-own-trail");
    _game->Wait(1.f);
    EXPECT_TRUE(Match().IsInGame()) << "the notice is left to be read";
    _game->Wait(0.6f);
    EXPECT_FALSE(Match().IsInGame());
    EXPECT_FALSE(shows("You crossed your own trail!"));

    // A rival that caught the player is named.
    Match().Play();
    ASSERT_TRUE(_game->WaitUntil([] { return Roster().MainPlayer() && Local().IsStarted(); }));
    const Handle<Player> bot = SpawnBot({20.f, 20.f});
    Local().Die({.Reason = DeathReason::hit_trail, .Killer = bot});
    _game->Wait(0.8f);
    EXPECT_TRUE(shows("Caught by"));
    EXPECT_TRUE(shows(bot->PlayerModel()->playerName + "!"));
    Look("death-notice-rival");
    EXPECT_TRUE(_game->WaitUntil([] { return !Match().IsInGame(); }, 3.f));
}

TEST_F(MatchFlowJourney, APausedMatchStandsStillAndCountsDownBeforeItMovesOn) {
    Configure(R"({"Corvel.TutorialBots.TutorialBotsConfig": {"IsEnabled": false}})");
    StartMatch(3);
    // A constant heading keeps the player moving whenever the match runs, so an unchanged position
    // means that the match is held.
    _game->Steer(0.f);
    _game->Wait(0.5f);

    _game->Press(Key::Escape);
    _game->Wait(0.6f);
    EXPECT_EQ(Popup(), "MatchPausePopupView");
    EXPECT_TRUE(Match().IsPaused());
    Look("pause-panel");
    const Vector2 held = Position();
    _game->Wait(2.f);
    EXPECT_EQ(Position(), held) << "nothing moves while the panel is open";

    _game->Press(Key::Escape);
    // The count lasts three seconds: 1.5 after the answer the panel is gone but the match still
    // stands, and 3.5 after it the player moves.
    _game->Wait(1.5f);
    EXPECT_EQ(Popup(), "");
    EXPECT_EQ(Position(), held) << "the countdown holds the match";
    Look("pause-countdown");
    _game->Wait(2.f);
    EXPECT_FALSE(Match().IsPaused());
    EXPECT_GT(Distance(Position(), held), 1.f);

    // A window brought back from the taskbar counts down too.
    _game->Suspend(10.0);
    _game->Wait(0.2f);
    const Vector2 restored = Position();
    EXPECT_TRUE(Match().IsPaused());
    _game->Wait(2.f);
    EXPECT_EQ(Position(), restored);
    _game->Wait(1.5f);
    EXPECT_GT(Distance(Position(), restored), 1.f);

    // A window that loses the focus holds the match under its panel until the player answers it, and counts down
    // then; a count cut short by another loss starts again from the top once answered.
    _game->Focus(false);
    _game->Wait(0.1f);
    const Vector2 away = Position();
    _game->Wait(3.f);
    EXPECT_EQ(Position(), away) << "nothing moves while the player looks elsewhere";
    _game->Focus(true);
    // Long enough for a whole count, so one started by the focus alone would have let the player
    // go by now.
    _game->Wait(3.f);
    EXPECT_EQ(Position(), away) << "the match waits for the player's answer";
    _game->Press(Key::Escape);
    _game->Wait(1.5f);
    EXPECT_TRUE(Match().IsPaused()) << "counting down";
    _game->Focus(false);
    _game->Wait(3.f);
    EXPECT_EQ(Position(), away) << "a count cut short lets nothing go";
    _game->Focus(true);
    _game->Press(Key::Escape);
    // Had the cut count gone on from its 1.5 seconds, it would have reached 4 here and released
    // the match. A fresh one stands at 2.5 and ends within the next second.
    _game->Wait(2.5f);
    EXPECT_EQ(Position(), away) << "the count starts again from three";
    _game->Wait(1.f);
    EXPECT_FALSE(Match().IsPaused());
    EXPECT_GT(Distance(Position(), away), 1.f);

    // Leaving ends the run where it stands, at the level end.
    _game->Steer(std::nullopt);
    _game->Tap("PauseButton");
    _game->Wait(0.6f);
    _game->Tap("MatchPause/Content/Panel/Leave");
    ASSERT_TRUE(_game->WaitUntil([] { return !Match().IsInGame(); }, 5.f));
    EXPECT_FALSE(Match().IsPaused());
    // A scale left at another value would slow or stop whatever runs after the match.
    EXPECT_EQ(Time::Scale(), 1.f);
}

/// The pause asked for in the frame that another view starts to come in, whose panel the interface would refuse: the
/// match is not held with nothing to answer, which Escape could not undo either, and a later Escape pauses it.
TEST_F(MatchFlowJourney, APauseAskedForAsAnotherViewComesInLeavesTheMatchPlaying) {
    Configure(R"({"Corvel.TutorialBots.TutorialBotsConfig": {"IsEnabled": false}})");
    StartMatch(3);
    const auto ui = ServiceController::Get<UIController>();
    const Handle<PlayerPause> pause = ui->CurrentScreen()->Owner().GetInChildren<PlayerPause>();
    ASSERT_TRUE(pause);
    _game->Steer(0.f);
    _game->Wait(0.5f);

    // The opening is not awaited, so that the pause below falls while the popup is still coming
    // in.
    ui->OpenPopup<ChaptersExplanationPopupView>({}).Forget();
    // Without this check the popup could already be open, and the test would pass without meeting
    // its case.
    ASSERT_EQ(Popup(), "") << "still on its way";
    pause->Pause();
    EXPECT_FALSE(pause->IsHoldingTheMatch());
    ASSERT_TRUE(_game->WaitUntil([&] { return Popup() == "ChaptersExplanationPopupView"; }, 3.f)) << Popup();
    ui->CloseCurrentPopup();
    ASSERT_TRUE(_game->WaitUntil([&] { return Popup().empty(); }, 3.f)) << Popup();
    EXPECT_FALSE(Match().IsPaused()) << "no panel, no hold";
    const Vector2 before = Position();
    _game->Wait(1.f);
    EXPECT_GT(Distance(Position(), before), 1.f) << "the match plays on";

    _game->Press(Key::Escape);
    _game->Wait(0.6f);
    EXPECT_EQ(Popup(), "MatchPausePopupView") << "Escape pauses it";
    EXPECT_TRUE(Match().IsPaused());
}

/// A window that loses the focus holds the match under the pause panel, which says what holds it and answers a player
/// whose window never hears that the focus came back, as on a desktop with no window manager: they play on until the
/// focus goes again. A focus that does come back leaves the panel to the player, so that the click or the key that
/// brought the window back does what it says.
TEST_F(MatchFlowJourney, AMatchHeldForTheFocusShowsItsPanelAndPlaysOnWhenAnsweredWithoutTheFocus) {
    Configure(R"({"Corvel.TutorialBots.TutorialBotsConfig": {"IsEnabled": false}})");
    StartMatch(3);
    // Lets the given time pass and tells whether the player got more than one unit away in it, so
    // each call also moves the test's clock on.
    const auto moves = [&](float seconds) {
        const Vector2 before = Position();
        _game->Wait(seconds);
        return Distance(Position(), before) > 1.f;
    };
    _game->Steer(0.f);
    _game->Wait(0.5f);

    // Both ways to answer run in the same match, the second after the first has released it, so a
    // hold left over from the first would show.
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Escape" : "a tap on Resume");
        _game->Focus(false);
        _game->Wait(0.6f);
        ASSERT_EQ(Popup(), "MatchPausePopupView") << "the hold shows itself";
        EXPECT_TRUE(Match().IsPaused());
        EXPECT_FALSE(moves(1.f));
        Look(byKey ? "away-panel" : "away-panel-again");
        if (byKey) {
            _game->Press(Key::Escape);
        } else {
            _game->Tap("MatchPause/Content/Panel/Resume");
        }
        // Outlasts the count of three seconds while the focus is still away.
        _game->Wait(3.5f);
        EXPECT_EQ(Popup(), "");
        EXPECT_FALSE(Match().IsPaused()) << "the player who answered plays, focus or not";
        EXPECT_TRUE(moves(2.f));
        _game->Focus(true);
        EXPECT_TRUE(moves(0.5f)) << "the focus that comes back later stops nothing";
    }

    _game->Focus(false);
    _game->Wait(0.6f);
    ASSERT_EQ(Popup(), "MatchPausePopupView");
    _game->Focus(true);
    // Again time enough for a whole count, which must not start before the player answers.
    _game->Wait(3.f);
    EXPECT_EQ(Popup(), "MatchPausePopupView") << "the return leaves the panel to the player";
    EXPECT_FALSE(moves(1.f));
    _game->Tap("MatchPause/Content/Panel/Resume");
    _game->Wait(0.5f);
    EXPECT_TRUE(Match().IsPaused()) << "and counts down once answered";
    ASSERT_TRUE(_game->WaitUntil([] { return !Match().IsPaused(); }, 4.f));
    EXPECT_TRUE(moves(1.f));

    // Leave, clicked in the frame that the click gives the window its focus back, ends the match at its level end.
    _game->Focus(false);
    _game->Wait(0.6f);
    ASSERT_EQ(Popup(), "MatchPausePopupView");
    _game->Focus(true);
    _game->Tap("MatchPause/Content/Panel/Leave");
    ASSERT_TRUE(_game->WaitUntil([] { return !Match().IsInGame(); }, 5.f));
    // A focus that arrives once the match is over must leave the time scale alone.
    _game->Focus(true);
    EXPECT_EQ(Time::Scale(), 1.f);
}

TEST_F(MatchFlowJourney, ARevivedPlayerPlaysOnAndItsGemsAreCounted) {
    Configure(R"({"Corvel.TutorialBots.TutorialBotsConfig": {"IsEnabled": false}})");
    StartEmptyMatch({});
    Local().Die({.Reason = DeathReason::zone_cut});
    // The result of a revive is handed over directly, without its popup; the price given here is
    // what the totals below must add up to.
    Match().OnReviveCallback({.Success = true, .Cost = CurrencyValue(Currency::GE, 15)});
    _game->Wait(2.f);
    EXPECT_TRUE(Match().IsInGame());
    EXPECT_FALSE(Local().IsDead());
    EXPECT_EQ(Match().GemReviveCount(), 1);
    EXPECT_EQ(Match().TotalGemsSpentForRevives(), 15);
}

TEST_F(MatchFlowJourney, AnAbandonedMatchPaysNothingAndItsDeathDoesNotReachTheNext) {
    StartEmptyMatch({});
    const int64_t before = Coins();
    Local().AddCollectedCoins(50);
    Local().Die({.Reason = DeathReason::zone_cut});
    // Noted only from after the death, so the list holds what the abandoning raises: one signal,
    // with no finish, end screen or payout.
    RecordSignals();
    Match().TerminateGameWithoutProgress();
    _game->Wait(0.1f);
    EXPECT_EQ(_signals, std::vector<std::string>{"all modes"});
    EXPECT_EQ(Coins(), before);

    PlayAgain();
    // Time for an end still pending from the old death to strike the new match, if it had
    // survived.
    _game->Wait(1.f);
    EXPECT_TRUE(Match().IsInGame());
}

TEST_F(MatchFlowJourney, SpendingTakesTheMatchCoinsFirstAndDebitsTheRest) {
    StartEmptyMatch({});
    CurrenciesController::SetCurrency(Currency::CO, 100, /*broadcast=*/false);
    // The coins go to both the player's and the match's count. With the balance of 100, the total
    // to spend is 130.
    Local().AddCollectedCoins(30);
    Match().AddGameplayCoins(30);

    EXPECT_FALSE(Match().SpendInGameCurrency(Local(), 131)) << "more than the match and the balance hold";
    // A refused purchase takes nothing, not even the part that could be paid.
    EXPECT_EQ(Match().TotalCoinsGameplay(), 130);
    // 50 takes the match's 30 and then 20 of the balance, which leaves 80. The death then has no
    // match coins left to pay, so the balance stays at 80.
    EXPECT_TRUE(Match().SpendInGameCurrency(Local(), 50));
    EXPECT_EQ(Match().TotalCoinsGameplay(), 80);
    Local().KillPlayer(/*fromVictory=*/false);
    EXPECT_EQ(Coins(), 80);
}

TEST_F(MatchFlowJourney, AMechanicHoldsTheCameraUntilItsReleaseHasEnded) {
    StartEmptyMatch({});
    Local().SetMovementEnabled(false, &Match());
    _game->Wait(0.5f);
    EXPECT_FLOAT_EQ(CameraSize(), 20.01f);

    Match().SetMechanicCameraZoom(2.f, 0.1f, Ease::Linear);
    _game->Wait(0.2f);
    // The wider vision is asked for while the mechanic holds the camera, so the size stays at 2 x
    // 20.01 = 40.02 for now.
    Match().EnhanceVision(1.5f, 0.1f);
    _game->Wait(0.2f);
    EXPECT_FLOAT_EQ(CameraSize(), 40.02f);

    Match().SetMechanicCameraZoom(1.f, 0.1f, Ease::Linear);
    // Once the release has run out, the vision asked for earlier takes effect: 1.5 x 20 = 30.
    _game->Wait(0.7f);
    EXPECT_FLOAT_EQ(CameraSize(), 30.f);
    Match().EnhanceVision(std::nullopt, 0.1f);
    _game->Wait(0.2f);
    EXPECT_FLOAT_EQ(CameraSize(), 20.01f);
}

TEST_F(MatchFlowJourney, TheFrameRateCapIsClampedAndMayApplyToMenusOnly) {
    StartMatch();
    // A reference to the live configuration, so each change below counts at the next update of the
    // frame rate.
    GameplayConfig& config = FeatureManager::Configuration().Gameplay.Config();
    config.UICapFPS = true;
    config.UIReducePhysicsUpdates = true;
    // 25 is raised to 30, 45 stays, and 90 is lowered to 60. In a match the cap of 30 is ignored,
    // as it applies to menus only, and the rate is 60.
    for (const auto [cap, inMatch, expected] :
         {std::tuple{25, false, 30}, {45, false, 45}, {90, false, 60}, {30, true, 60}}) {
        config.TargetFPSCap = cap;
        GameManager::UpdateTargetFrameRate(inMatch);
        EXPECT_EQ(Application::TargetFrameRate(), expected);
        // Step times rate is the number of frames per physics step: 1 in a match, 2 in menus. At
        // 45 frames the step is 2/45 of a second.
        EXPECT_FLOAT_EQ(Time::FixedStep() * static_cast<float>(expected), inMatch ? 1.f : 2.f);
    }
}

TEST_F(MatchFlowJourney, ReturningToTheDefaultModeReloadsItsSceneAndCanBePlayed) {
    StartMatch();
    Match().TerminateGameWithoutProgress();
    const Handle<GameplayController> old = Match();
    const auto manager = ServiceController::Get<GameManager>();
    bool hasArrived = false;
    manager->ResetGameMode();
    manager->SetGameModeWithTransition(GameMode::Default, [&] { hasArrived = true; });
    ASSERT_TRUE(_game->WaitUntil([&] { return hasArrived; }));
    // The handle turns empty because the old controller went with its scene. `Match()` looks the
    // service up anew, so `PlayAgain` reaches the new one.
    EXPECT_FALSE(old);

    _game->Wait(2.f);
    PlayAgain();
    EXPECT_TRUE(manager->IsInGame());
}

} // namespace

} // namespace Corvel
