/*
 * Follows the player from home's crown to the league's board and back, in five window sizes, and
 * checks both what the board says and where its parts lie. The fixture sets the window's size
 * before the game opens, and the tests then read the screen through paths, texts and the driver's
 * dump of the interface. One test plays against the running test server, the other stops it first
 * and expects the board to say so without logging a warning.
 */
#include "engine/math/Rect.h"
#include "engine/scene/Node.h"
#include "journeys/BackendJourney.h"
#include "journeys/LoggedWarnings.h"
#include "meta/home/HomeController.h"
#include "meta/world/WorldDataModel.h"
#include "meta/world/WorldLeagueController.h"
#include "server/support/TestPeer.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "skins/view/SkinView.h"
#include "social/leaderboards/LeaderboardService.h"
#include "social/player/NakamaPlayerService.h"
#include "social/player/SkinInfo.h"
#include "ui/framework/UIController.h"
#include "ui/framework/UIScreenView.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <optional>
#include <string>

namespace Corvel {
namespace {

class LeagueJourney : public BackendJourney, public testing::WithParamInterface<Vector2Int> {
protected:
    // GoogleTest sets the parameter before it builds the fixture, so GetParam already works here.
    LeagueJourney() { _screenSize = GetParam(); }

    void Shot(std::string_view moment) { Look(fmt::format("{}x{}-{}", GetParam().x, GetParam().y, moment)); }

    // Counts matches that do not overlap, as the search goes on behind each one: "aa" is found
    // once in "aaa". The part must not be empty, or the search would never move on.
    static std::size_t Occurrences(std::string_view text, std::string_view part) {
        std::size_t count = 0;
        for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) {
            ++count;
        }
        return count;
    }

    // Without a current screen the name is empty, so a wait that polls this during a change of
    // screens simply goes on.
    static std::string CurrentScreen() {
        const auto screen = ServiceController::Get<UIController>()->CurrentScreen();
        return screen ? screen->TypeName() : "";
    }
};

TEST_P(LeagueJourney, TheHomeCrownOpensTheLeagueBoardWithThePlayersRow) {
    OpenHome();
    EXPECT_NE(ServiceController::Get<LeaderboardService>()->GetTrackedLeaderboard("party_leaderboards"), nullptr)
        << "as shipped, party mode is on and its board is followed beside the league's";
    // A fatal assertion inside the helper leaves only the helper; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(ComeHomeThirdInTheLeague());
    Shot("home");
    // However wide the window, home keeps its header, its side buttons and the rank to a phone's width in the middle,
    // as a phone shows them, rather than out at the window's edges.
    EXPECT_GE(ExpectInPhoneWidth(""), 10);
    ExpectInPhoneWidth("", "texts");
    // The video offer, moved in towards the island on a screen shorter than a tall phone's, covers no part of the
    // World and Season switch, its tag included.
    const Json ui = _game->Ui();
    // Gives the first item whose path ends so, or nothing, which is why the results are asserted
    // before use. The rectangles come from one dump and so belong to the same moment.
    const auto rectOf = [&ui](std::string_view kind, std::string_view ending) -> std::optional<Rect> {
        for (const Json& item : ui[kind].Items()) {
            if (item["path"].AsString().ends_with(ending)) {
                const Json& r = item["rect"];
                return Rect{r.At(0).AsFloat(), r.At(1).AsFloat(), r.At(2).AsFloat(), r.At(3).AsFloat()};
            }
        }
        return std::nullopt;
    };
    const std::optional<Rect> offer = rectOf("buttons", "ChapterOffer/StartBigger");
    const std::optional<Rect> tag = rectOf("texts", "ChapterOffer/Tag/Title");
    ASSERT_TRUE(offer && tag) << _game->Ui().Dump();
    // The tag is measured apart from the offer's button, since it is a text with a rectangle of
    // its own that the button's need not enclose.
    for (const char* side : {"Track/WorldSwitch", "Track/SeasonSwitch"}) {
        const std::optional<Rect> half = rectOf("buttons", side);
        ASSERT_TRUE(half) << side;
        EXPECT_FALSE(offer->Overlaps(*half)) << side;
        EXPECT_FALSE(tag->Overlaps(*half)) << side;
    }

    Tap("Crown");
    EXPECT_TRUE(_game->WaitUntil([] { return CurrentScreen() == "WorldLeagueLeaderboardScreenView"; }, 5.f));
    _game->Wait(1.5f);
    EXPECT_TRUE(Reaches("Ines"));
    EXPECT_TRUE(Shows("#3"));
    const std::string texts = _game->Ui().Dump();
    EXPECT_EQ(Occurrences(texts, "<b>Tomas</b>"), 2u) << "a chosen name stays as typed, on the podium and in its row";
    const auto screen = ServiceController::Get<UIController>()->CurrentScreen();
    // The search covers the whole screen, so a skin shown anywhere besides the podium would break
    // the count.
    EXPECT_EQ(screen->Owner().GetAllInChildren<SkinView>().size(), 3u) << "the top three stand on the podium";
    Shot("world");
    // However wide the window, the board and its back arrow keep to a phone's width in the middle.
    EXPECT_EQ(ExpectInPhoneWidth("/Tabs/"), 3);
    EXPECT_EQ(ExpectInPhoneWidth("/Back"), 1);
    Tap("Tabs/Country");
    _game->Wait(1.f);
    EXPECT_TRUE(Reaches("Aiko"));
    Shot("country");

    Tap("Back");
    EXPECT_TRUE(_game->WaitUntil([] { return CurrentScreen() == "HomeScreenView"; }, 5.f));
}

TEST_P(LeagueJourney, WithoutTheServerTheBoardSaysThatItCouldNotLoad) {
    // Stopped before the game opens, so that nothing can be loaded from it beforehand.
    _server.Stop();
    OpenHome();
    WorldDataModel::Instance().SetIsInWorldCompletedMode(true);
    const auto league = ServiceController::Get<WorldLeagueController>();
    league->Enroll();
    league->AddCrowns(4);
    // Home was opened before the player joined the league, so it is closed and opened again to
    // show the crown.
    ServiceController::Get<UIController>()->CloseTopScreen();
    ServiceController::Get<HomeController>()->DebugForceOpen();
    _game->Wait(1.f);

    // Made only now, so that the check at the end concerns the board and not the start without a
    // server.
    const LoggedWarnings warnings;
    Tap("Crown");
    EXPECT_TRUE(_game->WaitUntil([] { return CurrentScreen() == "WorldLeagueLeaderboardScreenView"; }, 5.f));
    EXPECT_TRUE(Reaches("Could not load leaderboard.", 20.f));
    EXPECT_TRUE(Shows("Unranked"));
    Shot("offline");
    Tap("Tabs/Country");
    EXPECT_TRUE(Reaches("Could not load leaderboard.", 20.f));
    EXPECT_THAT(warnings.Seen(), testing::IsEmpty()) << "offline, a board that cannot load is ordinary play";
}

// Three upright windows and two wide ones; with two tests that makes ten cases.
INSTANTIATE_TEST_SUITE_P(Sizes, LeagueJourney,
                         testing::Values(Vector2Int{540, 960}, Vector2Int{390, 844}, Vector2Int{1080, 2400},
                                         Vector2Int{1280, 720}, Vector2Int{1920, 1080}),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace
} // namespace Corvel
