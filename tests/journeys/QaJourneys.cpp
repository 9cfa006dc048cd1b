/*
 * Runs the QA tools as their users would and judges them by what they leave behind: log and CSV
 * files, stored keys, and the state of the running game. The automated sessions are steered
 * through storage: a test marks a session as pending, restarts the game softly, waits until the
 * mark is gone, and reads the summary once the game has quit. The other tests work on a live match
 * or on the save state tool, which also restarts the game.
 */
#include "characters/CharactersManager.h"
#include "characters/tutorial/CharacterPowersTutorialScreenView.h"
#include "core/storage/VandorStorage.h"
#include "engine/data/Strings.h"
#include "engine/platform/Files.h"
#include "engine/platform/LaunchIntent.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Log.h"
#include "flow/GameReloader.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "journeys/MatchJourney.h"
#include "qa/autorun/audit/AutoRunAuditCsvWriter.h"
#include "qa/autorun/sessions/AutoRunSessionIntent.h"
#include "qa/capture/UserAcquisitionController.h"
#include "qa/overlays/PlayerSpeedHud.h"
#include "qa/overlays/VandorFPSCounter.h"
#include "qa/savestate/SaveStateController.h"
#include "qa/testlab/FirebaseTestLabBridge.h"
#include "qa/testlab/TestLabPrefsStorage.h"

#include <gmock/gmock.h>

namespace Corvel {
namespace {

using testing::HasSubstr;

class QaJourney : public MatchJourney {
protected:
    // The override is static and would outlive the test. Clearing it in the destructor also covers
    // a test that a failed ASSERT ends early.
    ~QaJourney() override { LaunchIntent::Override(std::nullopt); }

    /// After a soft restart.
    bool BackAtHome() {
        return _game->WaitUntil(
            [] {
                // Looked up afresh at each poll and tested for null, because services come and go
                // during a restart. If home is not back within 20 seconds, the result is false.
                const auto match = ServiceController::TryGet<GameplayController>();
                return SaveStateController::Find() && match && match->IsStarted();
            },
            20.f);
    }

    bool QuitWithin(float seconds) {
        return _game->WaitUntil([this] { return _game->HasQuit(); }, seconds);
    }

    // The hook runs after the boot, when services can be reached, and before the session is chosen
    // and the game restarts.
    std::vector<std::string> TourContexts(std::string_view templateName, float quitWithinSeconds,
                                          const std::function<void()>& beforeRestart = {});

    // Empty lines are dropped, so a newline at the end of a file gives no empty row. Callers take
    // the second column of a row without checking that it exists.
    static std::vector<std::string> LinesOf(std::string_view relativePath) {
        return Strings::SplitNonEmpty(Files::Read(Paths::Data(relativePath)), "\n");
    }
};

TEST_F(QaJourney, ALabLaunchMeasuresTheMenuAndThreeAutomatedMatchesThenCloses) {
    // Set before the boot, so that the launch itself finds the intent.
    LaunchIntent::Override(LaunchIntent::Intent{.Action = std::string(FirebaseTestLabBridge::TestLoopAction),
                                                .Extras = {{"scenario", "2"}}});
    Boot(1);
    ASSERT_TRUE(FirebaseTestLabBridge::IsTestLabRun());
    _game->Wait(30.f);
    Look("gameplay");
    ASSERT_TRUE(QuitWithin(230.f));

    std::vector<std::string> summaries;
    for (const std::string& line : LinesOf("TestLab/testlab.log")) {
        if (line.starts_with("TESTLAB_PERF|")) {
            // Keeps what comes before the graphics field: "TESTLAB_PERF|context=menu|gfx_api..."
            // becomes "TESTLAB_PERF|context=menu". Without that field, find gives npos and the
            // whole line stays, which then fails the comparison if it holds more than the context.
            summaries.push_back(line.substr(0, line.find("|gfx_api")));
        }
    }
    const std::vector<std::string> phases{"TESTLAB_PERF|context=menu", "TESTLAB_PERF|context=gameplay"};
    // Two summaries for each of three rounds, menu before gameplay: indices 0, 2 and 4 are menus,
    // while 1, 3 and 5 are matches, as 3 % 2 = 1 picks the second phase.
    ASSERT_EQ(summaries.size(), 6u);
    for (std::size_t index = 0; index < summaries.size(); ++index) {
        EXPECT_EQ(summaries[index], phases[index % 2]);
    }
    EXPECT_THAT(Files::Read(Paths::Data("TestLab/testlab.log")), HasSubstr("|scenario=2|cohort=no_tutorial_bots"));
    // Read after the quit: the run must take both of its keys out of storage before it closes.
    EXPECT_FALSE(VandorStorage::HasKey("Corvel.Performance.AutoRunActive"));
    EXPECT_FALSE(VandorStorage::HasKey(TestLabPrefsStorage::AppliedKey));
}

TEST_F(QaJourney, APendingSessionToursTheGameAfterTheRestartAndQuits) {
    Boot(1);
    AutoRunSessionIntent::SetPending();
    GameReloader::ReloadGame();
    // The mark vanishes once the restarted game has taken the session up, so the eight seconds
    // before the picture count from there and not from the reload.
    ASSERT_TRUE(_game->WaitUntil([] { return !AutoRunSessionIntent::IsPending(); }, 20.f));
    _game->Wait(8.f);
    Look("session-match");
    ASSERT_TRUE(QuitWithin(90.f));

    std::vector<std::string> scenarios;
    for (const std::string& row : LinesOf("AutoRunLogs/perf_audit_summary.csv")) {
        scenarios.push_back(Strings::Split(row, ",")[1]);
    }
    // Other rows may stand among these, in any order.
    EXPECT_THAT(scenarios, testing::IsSupersetOf({std::string("MenusAndMatch/CharacterShop"),
                                                  std::string("MenusAndMatch/Gameplay:Seven players")}));
}

/// The contexts that the tour named `template` of the shipped sessions measured, after a restart into it.
std::vector<std::string> QaJourney::TourContexts(std::string_view templateName, float quitWithinSeconds,
                                                 const std::function<void()>& beforeRestart) {
    Boot(1);
    if (beforeRestart) {
        beforeRestart();
    }
    // As the benchmark menu asks for it: into the tours' own progression, in which the season is open.
    VandorStorage::SetString("Corvel.AutoRun.SessionSelectedFolder", "Tours");
    // Folder, name and mark are all stored before the restart, which is what starts the tour.
    VandorStorage::SetString("Corvel.AutoRun.SessionSelectedName", templateName);
    AutoRunSessionIntent::SetPending();
    // EXPECT and not ASSERT, because a fatal assertion can't stand in a function that returns a
    // value. After a failed step the rest still runs, and the contexts returned may be incomplete.
    EXPECT_TRUE(SaveStateController::Find()->ApplyAutoRunSessionAndRestart());
    EXPECT_TRUE(_game->WaitUntil([] { return !AutoRunSessionIntent::IsPending(); }, 20.f));
    EXPECT_TRUE(QuitWithin(quitWithinSeconds));
    std::vector<std::string> contexts;
    for (const std::string& row : LinesOf("AutoRunLogs/perf_audit_summary.csv")) {
        contexts.push_back(Strings::Split(row, ",")[1]);
    }
    return contexts;
}

TEST_F(QaJourney, TheScreensTourVisitsTheSeasonToo) {
    const std::vector<std::string> contexts = TourContexts("Every screen", 90.f);
    EXPECT_THAT(contexts,
                testing::IsSupersetOf({std::string("EveryScreen/CharacterShop"), std::string("EveryScreen/Chapters"),
                                       std::string("EveryScreen/WorldLeague")}));
}

/// The countries that open the season are a remote tunable: a tour's player has the season whatever it says.
TEST_F(QaJourney, TheScreensTourVisitsTheSeasonThatOpensAfterMoreCountriesThanTheToursPlayerHas) {
    // Comes before TourContexts, which boots the game itself.
    Configure(R"({"Corvel.Chapters.ChaptersV1Config": {"IsEnabled": true, "LevelsCompletedFTA": 40}})");
    std::vector<std::string> skipped;
    const Log::Listener listener([&](LogType type, std::string_view message) {
        if (type == LogType::Warning && message.find("is not open to this player") != std::string_view::npos) {
            skipped.emplace_back(message);
        }
    });
    const std::vector<std::string> contexts = TourContexts("Every screen", 90.f);
    // Checked from both sides: the season was measured, and no screen was reported as closed to
    // the player.
    EXPECT_THAT(contexts, testing::Contains(std::string("EveryScreen/Chapters")));
    EXPECT_THAT(skipped, testing::IsEmpty());
}

TEST_F(QaJourney, TheBonusTourPlaysBothItsRoundsPastTheHeroTutorial) {
    std::vector<std::string> warnings;
    const Log::Listener listener([&](LogType type, std::string_view message) {
        if (type == LogType::Warning && message.find("did not start") != std::string_view::npos) {
            warnings.emplace_back(message);
        }
    });
    // A hero whose powers tutorial has not been seen yet: it stands before the match.
    const auto withAHero = [] {
        ServiceController::Get<CharactersManager>()->SelectCharacter("cubby_char");
        VandorStorage::SetInt(CharacterPowersTutorialScreenView::AlreadySeenFlag, 0);
    };
    const std::vector<std::string> contexts = TourContexts("Win into the bonus round", 400.f, withAHero);
    // Exactly two rows, one for each round. On failure all contexts are printed, to show which
    // part of the tour is missing.
    EXPECT_EQ(std::ranges::count(contexts, std::string("BonusRound/BonusGame:gameplay")), 2)
        << Strings::Join(contexts, " ");
    EXPECT_THAT(warnings, testing::IsEmpty());
}

TEST_F(QaJourney, TheOverlaysReadTheFrameRateAndTheLocalPlayersSpeed) {
    StartMatch();
    // "Speed: 10.0" is 11 characters long; whatever follows it is left out of the comparison.
    EXPECT_EQ(PlayerSpeedHud::DescribeLocalSpeed().substr(0, 11), "Speed: 10.0");
    PlayerSpeedHud::Create();
    VandorFPSCounter::Create();
    // Created twice on purpose: the single Destroy below must still leave no counter.
    VandorFPSCounter::Create();
    _game->Wait(3.2f);
    Look("overlays");
    const Handle<VandorFPSCounter> counter = VandorFPSCounter::Instance();
    ASSERT_TRUE(counter);
    EXPECT_NEAR(counter->AverageFPS(), 60.f, 0.5f);
    // The first tap puts away the average of about 60 gathered so far. The second follows at once,
    // with nothing measured in between, and puts away 0.0. The remaining 0.0 is a place not yet
    // filled.
    _game->Tap("ResetButton");
    _game->Tap("ResetButton");
    EXPECT_THAT(counter->DisplayText(), HasSubstr("Last 3 Avg: 0.0, 60.0, 0.0"));

    VandorFPSCounter::Destroy();
    PlayerSpeedHud::Destroy();
    // Lets some frames run, so the overlays need not vanish within the Destroy call itself.
    _game->Wait(0.1f);
    EXPECT_FALSE(VandorFPSCounter::Exists());
    EXPECT_FALSE(PlayerSpeedHud::Exists());
}

TEST_F(QaJourney, AutomatedPlaySwapsInItsProgressionAndTheMenuSwapsItBack) {
    Boot(1);
    // This handle belongs to the game before the restart. Later checks go through static calls,
    // which don't depend on it.
    const Handle<SaveStateController> tool = SaveStateController::Find();
    ASSERT_TRUE(tool);
    ASSERT_TRUE(tool->ApplyAutoRunSessionAndRestart());
    ASSERT_TRUE(BackAtHome());
    // The amount tells the two progressions apart: 50000 in the automated one, 6000 in the default
    // one checked at the end.
    EXPECT_EQ(VandorStorage::GetString("Currency.CO"), "50000");
    EXPECT_EQ(VandorStorage::GetString("CURRENT_SKIN"), "CUBE");
    EXPECT_EQ(SaveStateController::CurrentSaveState(), SaveStateIds::AutoRunSession);

    _game->Wait(3.f);
    _game->Press(Key::F1);
    _game->Wait(1.f);
    _game->Tap("Search/Input");
    _game->Type("Save State");
    _game->Wait(0.5f);
    // Eight steps back must land on the default progress, as the last check confirms. Adding or
    // reordering save states can change this count.
    for (int step = 0; step < 8; ++step) {
        _game->Tap("TARGET STATE/Line/Previous");
    }
    Look("save-state-panel");
    _game->Tap("APPLY AND RESTART/Button");
    ASSERT_TRUE(BackAtHome());
    _game->Wait(1.f);
    EXPECT_EQ(VandorStorage::GetString("Currency.CO"), "6000");
    EXPECT_EQ(SaveStateController::CurrentSaveState(), SaveStateIds::DefaultProgress);
}

TEST_F(QaJourney, TheCaptureToolZoomsTheCameraAndSpeedsThePlayerUp) {
    StartMatch();
    const Handle<UserAcquisitionController> tool = ServiceController::Get<UserAcquisitionController>();
    // Read before the multiplier is set, as the measure for the zoomed size.
    const float usualSize = GameplayController::GetCamera()->OrthographicSize();
    tool->SetCameraMultiplier(200.f);
    tool->SetPlayerSpeed(1.5f);
    tool->SetInvincibility(true);
    _game->Wait(2.f);
    Look("capture");
    // The multiplier is a percentage: 200 shows the arena twice as large, so the orthographic size
    // halves. A usual size of 10 should come to 5, give or take 0.5.
    EXPECT_NEAR(GameplayController::GetCamera()->OrthographicSize(), usualSize / 2.f, usualSize * 0.05f);
    // The speed must reach the local player's own model as well as the static value that the tool
    // reports.
    EXPECT_FLOAT_EQ(Local().SpeedModel()->BaseLinearSpeedMultiplier, 1.5f);
    EXPECT_EQ(UserAcquisitionController::PlayerSpeedMultiplier(), 1.5f);
    tool->SetCameraMultiplier(100.f);
    tool->SetInvincibility(false);
}

} // namespace
} // namespace Corvel
