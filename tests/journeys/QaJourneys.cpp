#include "core/storage/VandorStorage.h"
#include "engine/data/Strings.h"
#include "engine/platform/Files.h"
#include "engine/platform/LaunchIntent.h"
#include "engine/platform/Paths.h"
#include "flow/GameReloader.h"
#include "journeys/MatchJourney.h"
#include "qa/autorun/audit/AutoRunAuditCsvWriter.h"
#include "qa/autorun/sessions/AutoRunSessionIntent.h"
#include "qa/overlays/PlayerSpeedHud.h"
#include "qa/overlays/VandorFPSCounter.h"
#include "qa/testlab/FirebaseTestLabBridge.h"
#include "qa/testlab/TestLabPrefsStorage.h"

#include <gmock/gmock.h>

namespace Corvel {
namespace {

using testing::HasSubstr;

class QaJourney : public MatchJourney {
protected:
    ~QaJourney() override { LaunchIntent::Override(std::nullopt); }

    bool QuitWithin(float seconds) {
        return _game->WaitUntil([this] { return _game->HasQuit(); }, seconds);
    }

    static std::vector<std::string> LinesOf(std::string_view relativePath) {
        return Strings::SplitNonEmpty(Files::Read(Paths::Data(relativePath)), "\n");
    }
};

TEST_F(QaJourney, ALabLaunchMeasuresTheMenuAndThreeAutomatedMatchesThenCloses) {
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
            summaries.push_back(line.substr(0, line.find("|gfx_api")));
        }
    }
    const std::vector<std::string> phases{"TESTLAB_PERF|context=menu", "TESTLAB_PERF|context=gameplay"};
    ASSERT_EQ(summaries.size(), 6u);
    for (std::size_t index = 0; index < summaries.size(); ++index) {
        EXPECT_EQ(summaries[index], phases[index % 2]);
    }
    EXPECT_THAT(Files::Read(Paths::Data("TestLab/testlab.log")), HasSubstr("|scenario=2|cohort=no_tutorial_bots"));
    EXPECT_FALSE(VandorStorage::HasKey("Corvel.Performance.AutoRunActive"));
    EXPECT_FALSE(VandorStorage::HasKey(TestLabPrefsStorage::AppliedKey));
}

TEST_F(QaJourney, APendingSessionToursTheGameAfterTheRestartAndQuits) {
    Boot(1);
    AutoRunSessionIntent::SetPending();
    GameReloader::ReloadGame();
    ASSERT_TRUE(_game->WaitUntil([] { return !AutoRunSessionIntent::IsPending(); }, 20.f));
    _game->Wait(8.f);
    Look("session-match");
    ASSERT_TRUE(QuitWithin(90.f));

    std::vector<std::string> scenarios;
    for (const std::string& row : LinesOf("AutoRunLogs/perf_audit_summary.csv")) {
        scenarios.push_back(Strings::Split(row, ",")[1]);
    }
    EXPECT_THAT(scenarios, testing::IsSupersetOf({std::string("MenusAndMatch/CharacterShop"),
                                                  std::string("MenusAndMatch/Gameplay:Seven players")}));
}

TEST_F(QaJourney, TheOverlaysReadTheFrameRateAndTheLocalPlayersSpeed) {
    StartMatch();
    EXPECT_EQ(PlayerSpeedHud::DescribeLocalSpeed().substr(0, 11), "Speed: 10.0");
    PlayerSpeedHud::Create();
    VandorFPSCounter::Create();
    VandorFPSCounter::Create();
    _game->Wait(3.2f);
    Look("overlays");
    const Handle<VandorFPSCounter> counter = VandorFPSCounter::Instance();
    ASSERT_TRUE(counter);
    EXPECT_NEAR(counter->AverageFPS(), 60.f, 0.5f);
    _game->Tap("ResetButton");
    _game->Tap("ResetButton");
    EXPECT_THAT(counter->DisplayText(), HasSubstr("Last 3 Avg: 0.0, 60.0, 0.0"));

    VandorFPSCounter::Destroy();
    PlayerSpeedHud::Destroy();
    _game->Wait(0.1f);
    EXPECT_FALSE(VandorFPSCounter::Exists());
    EXPECT_FALSE(PlayerSpeedHud::Exists());
}

} // namespace
} // namespace Corvel
