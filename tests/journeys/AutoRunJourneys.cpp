/*
 * Plays matches that AutoRunController drives and checks how they come out. AutoRunJourney::Run
 * boots a game, hands the controller its switches and a definition, then taps Play; the tests
 * afterwards wait on the game's clock and read the roster, the match state and the CSV files of
 * the audit. The controller is a service of the booted game, so nothing can be set on it before
 * Boot. The suite is instantiated with both values of a bool, which reaches the audit as "custom"
 * or "engine".
 */
#include "engine/data/Strings.h"
#include "engine/platform/Files.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "journeys/MatchJourney.h"
#include "qa/autorun/AutoRunController.h"
#include "qa/autorun/AutoRunDefinitionData.h"
#include "qa/autorun/audit/AutoRunAuditCsvWriter.h"
#include "skins/SkinController.h"

namespace Corvel {
namespace {

class AutoRunJourney : public CollisionPathJourney {
protected:
    // Configured in the constructor, so the tutorial bots are already off when Run boots the game.
    AutoRunJourney() { Configure(R"({"Corvel.TutorialBots.TutorialBotsConfig": {"IsEnabled": false}})"); }

    static AutoRunController& AutoRun() { return *ServiceController::Get<AutoRunController>(); }

    void Run(std::uint64_t gameSeed, AutoRunController::Switches settings, int definition = 0) {
        Boot(gameSeed);
        _game->Wait(1.f);
        settings.AutoRunOnGameStart = true;
        // The switches and the data must be in place before Play is tapped, since that tap is what
        // starts the run. The definition is copied into an object of the run's own, which leaves
        // the entry in Definitions as it was. Find has to know the index given.
        AutoRun().Settings = settings;
        AutoRun().SetActiveData(std::make_shared<AutoRunDefinitionData>(*AutoRun().Definitions().Find({}, definition)));
        _game->Tap("Play");
    }

    static std::string Standings() {
        // Keyed by ID, so the text does not depend on the order in which the roster lists its
        // players. Positions and shares are rounded to two decimals: 1.234 reads as 1.23.
        std::map<int, std::string> byId;
        for (const Handle<Player>& player : Roster().Players()) {
            byId[player->ID()] = fmt::format("{} {:.2f} {:.2f} {:.2f}%\n", player->IsAI() ? player->SkinId() : "",
                                             player->Position2D().x, player->Position2D().y, player->ZonePercent());
        }
        std::string standings;
        for (const auto& [id, line] : byId) {
            standings += line;
        }
        return standings;
    }
};

TEST_P(AutoRunJourney, PlaysTheSameWhateverTheGamesOwnChance) {
    Run(1, {});
    _game->Wait(9.f);
    Look("running");
    EXPECT_EQ(Roster().LivingBots().size(), 6u);
    EXPECT_GT(Local().ZonePercent(), 2.f);
    const std::string first = Standings();

    Run(2, {});
    _game->Wait(9.f);
    EXPECT_EQ(Standings(), first);
}

TEST_P(AutoRunJourney, StartsOverAtAResetAndEndsInTimeWithAnAudit) {
    Run(1, {.PerfAuditActive = true, .IsolateIoCost = true, .MaxDurationSeconds = 5}, /*definition=*/2);
    _game->Wait(3.f);
    _game->Tap("Reset");
    _game->Wait(0.2f);
    EXPECT_TRUE(Roster().LivingBots().empty());
    _game->Wait(4.f);
    // Counted from the reset, 4.2 of the 5 seconds have gone here, so the end is due within the
    // next one. Counted from the first start it would be 7.2.
    EXPECT_GT(Magnitude(Local().Position2D()), 3.f);
    Look("auditing");

    ASSERT_TRUE(_game->WaitUntil([] { return !AutoRun().AutoRunActive(); }, 1.f));
    _game->Wait(4.f);
    Look("after");
    EXPECT_FALSE(Match().IsInGame());
    EXPECT_FALSE(Arena().ForceRoundArena);
    const auto lines = Strings::SplitNonEmpty(Files::Read(AutoRunAuditCsvWriter::GetSummaryPath()), "\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(Strings::Contains(lines[1], "Z,Characters,5.0")) << lines[1];
    EXPECT_TRUE(lines[1].ends_with(GetParam() ? ",live,custom,1," : ",live,engine,1,")) << lines[1];
}

TEST_P(AutoRunJourney, EndsWithThePlayerAndNamesOnlySkinsThatExist) {
    Run(1, {});
    _game->Wait(3.f);
    // The run must be over as soon as Die returns, while the match itself is given time to leave
    // the game.
    Local().Die({.Reason = DeathReason::hit_trail, .IsTakingTerritory = false});
    EXPECT_FALSE(AutoRun().AutoRunActive());
    EXPECT_TRUE(_game->WaitUntil([] { return !Match().IsInGame(); }));

    int skins = 0;
    // Walks a range of raw values as if each were a skin type. A value without an id, or with an
    // id that SkinController does not know, adds nothing, so a name that loses its skin lowers the
    // sum.
    for (std::int16_t value = 0; value < 500; ++value) {
        const auto id = AutoRunDefinitionData::GetSkinId(static_cast<BotSkinType>(value));
        skins += id && ServiceController::Get<SkinController>()->TryGetSkinById(*id) ? 1 : 0;
    }
    EXPECT_EQ(skins, 67);
}

TEST_P(AutoRunJourney, GathersTheReportsOfASessionInAFileOfTheirOwn) {
    Run(1, {.MaxDurationSeconds = 30});
    AutoRun().BeginPerfSession();
    AutoRun().BeginPerfContext("menu", 2, /*feedsDebuggerCore=*/false);
    _game->Wait(1.f);
    EXPECT_TRUE(AutoRun().PerfContextActive());
    // The menu context is still open here. Beginning the next one closes it, which is why the
    // session file holds a row for both.
    AutoRun().BeginPerfContext("match", 2, /*feedsDebuggerCore=*/false);
    _game->Wait(1.f);
    const Task<> ending = AutoRun().EndPerfSessionAsync();
    ASSERT_TRUE(_game->WaitUntil([&] { return !ending.IsPending(); }, 2.f));
    EXPECT_FALSE(AutoRun().PerfContextActive());

    const auto sessions = Files::List(AutoRunAuditCsvWriter::GetSummaryPath().parent_path() / "sessions");
    ASSERT_EQ(sessions.size(), 1u);
    const auto lines = Strings::SplitNonEmpty(Files::Read(sessions[0]), "\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(Strings::Contains(lines[1], "Z,menu,1.0")) << lines[1];
    EXPECT_TRUE(Strings::Contains(lines[2], "Z,match,1.0")) << lines[2];
    // The run that the session wraps writes no row of its own.
    EXPECT_EQ(Strings::SplitNonEmpty(Files::Read(AutoRunAuditCsvWriter::GetSummaryPath()), "\n").size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Collision, AutoRunJourney, testing::Bool(), CollisionPathJourney::NameOf);

} // namespace
} // namespace Corvel
