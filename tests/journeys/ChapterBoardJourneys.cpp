#include "economy/CurrenciesController.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Rendering.h"
#include "engine/runtime/Log.h"
#include "journeys/BackendJourney.h"
#include "journeys/ChapterEntry.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/season/ChapterLeaderboardScreenView.h"
#include "meta/world/ProfileController.h"
#include "meta/world/league/LeaderboardTab.h"
#include "sdk/ads/Placement.h"
#include "server/support/TestPeer.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "social/leaderboards/LeaderboardService.h"
#include "social/player/NakamaPlayerService.h"
#include "social/player/SkinInfo.h"
#include "ui/framework/UIController.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace Corvel {
namespace {

/// The season's stadium board, read from a real server on which other players have scored.
class ChapterBoardJourney : public BackendJourney, public testing::WithParamInterface<Vector2Int> {
protected:
    static constexpr std::string_view Board = "chapter-1-1";

    ChapterBoardJourney() {
        _screenSize = GetParam();
        ConfigureVariant("home-first");
        ConfigureVariant("chapters");
    }

    static ChaptersController& Chapters() { return *ServiceController::Get<ChaptersController>(); }

    void EnterChapterMode() {
        OpenHome();
        ASSERT_TRUE(EnterSeasonThroughItsIntro(*_game));
        _game->Wait(1.f);
    }

    void AddRival(const std::string& name, int score, bool sameCountry, std::size_t skin) {
        const auto skins = ServiceController::Get<SkinController>()->GetAllShopSkins();
        Server::TestPeer peer(_server.Url(), _server.Key(), "device-of-" + name);
        peer.SetProfile(name, SkinInfo::ToJson(skins.at(skin % skins.size())->Id(), ""));
        peer.SetCountry(sameCountry ? ServiceController::Get<NakamaPlayerService>()->CountryCode() : "jp");
        peer.SubmitScore(Board, score);
    }

    void Shot(std::string_view moment) { Look(fmt::format("{}x{}-{}", GetParam().x, GetParam().y, moment)); }
};

/// Fills the season's road to the stadium with `pointsPast` to spare, and opens the stadium's board.
bool OpenTheStadiumBoard(Driver& game, int pointsPast) {
    auto& chapters = *ServiceController::Get<ChaptersController>();
    CurrenciesController::AddCurrency(Currency::PNT_CHPT_1, chapters.CurrenciesUntilStadium() + pointsPast,
                                      Placement::chapter_level_end_rv_multiplier);
    if (!chapters.StadiumReached()) {
        return false;
    }
    chapters.OpenLeaderboardView(ChapterLeaderboardOrigin::Map);
    return game.WaitUntil([] {
        return static_cast<bool>(
            ServiceController::Get<UIController>()->TryGetCurrentScreen<ChapterLeaderboardScreenView>());
    });
}

/// Past the road's last level by 7 drops, then 5 more from a match at the stadium: 12 for the board.
void ScoreTwiceAtTheStadium(ChaptersController& chapters) {
    CurrenciesController::AddCurrency(Currency::PNT_CHPT_1, chapters.CurrenciesUntilStadium() + 7,
                                      Placement::chapter_level_end_rv_multiplier);
    ASSERT_TRUE(chapters.StadiumReached());
    CurrenciesController::AddCurrency(Currency::PNT_CHPT_1, 5, Placement::chapter_level_end);
}

/// The stadium's board on a game with no server.
class OfflineChapterBoardJourney : public HomeJourney {
protected:
    OfflineChapterBoardJourney() {
        ConfigureVariant("home-first");
        ConfigureVariant("chapters");
    }
};

/// Offline the board cannot load, and says so, trying again now and then; the season's points that the player earns
/// meanwhile are kept, and the log says once that the boards wait for the server, with no warning at each try.
TEST_F(OfflineChapterBoardJourney, SaysItCouldNotLoadInPlaceOfPlaceholdersThatNeverFill) {
    std::vector<std::string> notes;
    const Log::Listener listener([&notes](LogType type, std::string_view message) {
        if (type >= LogType::Warning || message.find("eaderboard") != std::string_view::npos) {
            notes.emplace_back(message);
        }
    });
    OpenHome();
    ASSERT_TRUE(EnterSeasonThroughItsIntro(*_game));
    auto& chapters = *ServiceController::Get<ChaptersController>();
    ASSERT_NO_FATAL_FAILURE(ScoreTwiceAtTheStadium(chapters));

    chapters.OpenLeaderboardView(ChapterLeaderboardOrigin::Map);
    ASSERT_TRUE(_game->WaitUntil([] {
        return static_cast<bool>(
            ServiceController::Get<UIController>()->TryGetCurrentScreen<ChapterLeaderboardScreenView>());
    }));
    EXPECT_TRUE(Reaches("Could not load leaderboard. Please try again.")) << _game->Ui().Dump();
    Look("offline");
    _game->Wait(20.f);
    EXPECT_EQ(chapters.StadiumPoints(), 12) << "the points of two matches at the stadium";
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::PNT_CHPT_1), 12);
    EXPECT_THAT(notes, testing::ElementsAre(testing::HasSubstr("Offline: the leaderboards wait for the server")));
}

/// A player who reached the stadium offline finds the points it earned there on the board once the game has signed in.
class ChapterBoardComebackJourney : public BackendJourney {
protected:
    ChapterBoardComebackJourney() {
        ConfigureVariant("home-first");
        ConfigureVariant("chapters");
    }
};

TEST_F(ChapterBoardComebackJourney, SeasonPointsEarnedOfflineReachTheBoardOnceSignedIn) {
    _server.Stop();
    OpenHome();
    ASSERT_TRUE(EnterSeasonThroughItsIntro(*_game));
    auto& chapters = *ServiceController::Get<ChaptersController>();
    ASSERT_NO_FATAL_FAILURE(ScoreTwiceAtTheStadium(chapters));
    _game->Wait(1.f);
    const auto boards = ServiceController::Get<LeaderboardService>();
    EXPECT_EQ(boards->GetUnsentPoints(std::string(ChaptersController::Chapter1LeaderboardKey)), 12);
    EXPECT_EQ(chapters.StadiumPoints(), 12);

    _server.Start();
    Session().TryServerNow();
    ASSERT_TRUE(_game->WaitUntil(
        [&] {
            return Session().IsReady() &&
                   boards->GetUnsentPoints(std::string(ChaptersController::Chapter1LeaderboardKey)) == 0;
        },
        30.f));
    chapters.OpenLeaderboardView(ChapterLeaderboardOrigin::Map);
    ASSERT_TRUE(_game->WaitUntil([&] { return chapters.WorldRank() == 1; }, 10.f));
    const Backend::LeaderboardData* world = chapters.GetLeaderboardData(LeaderboardTab::World);
    ASSERT_TRUE(world && world->Player);
    EXPECT_EQ(world->Player->Points, 12);
    EXPECT_EQ(chapters.StadiumPoints(), 12);
}

/// The stadium's board on a server where nobody has scored yet.
class EmptyChapterBoardJourney : public BackendJourney {
protected:
    EmptyChapterBoardJourney() {
        ConfigureVariant("home-first");
        ConfigureVariant("chapters");
    }
};

TEST_F(EmptyChapterBoardJourney, ABoardWithNoScoresYetShowsEmptyAndIsNotTakenForAFailedLoad) {
    OpenHome();
    ASSERT_TRUE(EnterSeasonThroughItsIntro(*_game));
    ASSERT_TRUE(_game->WaitUntil([] { return Session().IsReady(); }, 10.f));
    // Right at the stadium, with no points past the road's end: the player has no score on the board either.
    ASSERT_TRUE(OpenTheStadiumBoard(*_game, 0));
    EXPECT_TRUE(Reaches("Nobody is on this board yet.")) << _game->Ui().Dump();
    _game->Wait(20.f);
    EXPECT_FALSE(Shows("Could not load leaderboard. Please try again."));
    Tap("World");
    EXPECT_TRUE(Reaches("Nobody is on this board yet.")) << _game->Ui().Dump();
    Look("empty");
}

TEST_P(ChapterBoardJourney, AtTheStadiumTheBoardRanksThePlayerAmongTheOthers) {
    EnterChapterMode();
    ASSERT_TRUE(_game->WaitUntil([] { return Session().IsReady(); }, 10.f));
    AddRival("Mika", 40, /*sameCountry=*/true, 0);
    AddRival("Odile", 25, /*sameCountry=*/false, 3);
    AddRival("Bruno", 3, /*sameCountry=*/true, 6);
    AddRival("Yumi", 1, /*sameCountry=*/false, 9);

    // The drops that go past the road's end are the first score on the board.
    CurrenciesController::AddCurrency(Currency::PNT_CHPT_1, Chapters().CurrenciesUntilStadium() + 7,
                                      Placement::chapter_level_end_rv_multiplier);
    ASSERT_TRUE(Chapters().StadiumReached());
    for (int level = 0; level < Chapters().LevelCount(); ++level) {
        Chapters().MarkRewardClaimed(level);
    }
    Chapters().CheckIfPendingReward();
    ASSERT_TRUE(_game->WaitUntil([] { return Chapters().WorldRank() > 0; }, 10.f));
    EXPECT_EQ(Chapters().WorldRank(), 3) << "behind Mika's 40 and Odile's 25";

    Chapters().OpenLeaderboardView(ChapterLeaderboardOrigin::Map);
    ASSERT_TRUE(_game->WaitUntil([] {
        return static_cast<bool>(
            ServiceController::Get<UIController>()->TryGetCurrentScreen<ChapterLeaderboardScreenView>());
    }));
    // It opens on the player's country, which only the two rivals who live there share.
    ASSERT_TRUE(Reaches("Mika")) << _game->Ui().Dump();
    _game->Wait(1.5f);
    Shot("country");
    EXPECT_TRUE(Shows("Bruno"));
    EXPECT_FALSE(Shows("Odile"));
    EXPECT_FALSE(Shows("Yumi"));

    Tap("World");
    _game->Wait(1.5f);
    Shot("world");
    // However wide the window, the board keeps to a phone's width in the middle.
    EXPECT_EQ(ExpectInPhoneWidth("/Tabs/"), 2);
    for (const char* name : {"Mika", "Odile", "Bruno", "Yumi"}) {
        EXPECT_TRUE(Shows(name)) << name;
    }
    const Backend::LeaderboardData* world = Chapters().GetLeaderboardData(LeaderboardTab::World);
    ASSERT_TRUE(world && world->Player);
    EXPECT_EQ(world->Player->Points, 7);

    // How the board works, step by step, over the whole board, the player's own row included; closing it counts as
    // the first explanation seen.
    // The board names every row, the player's own too, as the server does.
    const std::string own = world->Player->DisplayName.value_or("");
    ASSERT_FALSE(own.empty());
    const auto ownRow = [&own] {
        const std::vector<CanvasSighting> texts = CanvasQuery::Texts();
        const auto name = std::ranges::find_if(texts, [&own](const CanvasSighting& text) {
            return text.text == own && text.path.find("/Entry") != std::string::npos;
        });
        return name == texts.end()
                   ? std::optional<Vector2>()
                   : Vector2{name->rect.x + name->rect.width - 4.f, name->rect.y + name->rect.height / 2.f};
    };
    const auto pixelAt = [](Vector2 point) {
        Rendering::DrawCameras();
        const Bitmap frame = Rendering::ReadPixels();
        return frame.At(static_cast<int>(point.x), frame.height - 1 - static_cast<int>(point.y));
    };
    const std::optional<Vector2> rowPoint = ownRow();
    ASSERT_TRUE(rowPoint);
    const Color32 rowAlone = pixelAt(*rowPoint);
    Tap("ChapterLeaderboard/Content/Page/Infos");
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup() == "ChaptersLeaderboardExplanationPopupView"; }, 5.f));
    _game->Wait(2.f);
    EXPECT_NE(pixelAt(*rowPoint), rowAlone) << "the player's row shows through the popup";
    Shot("explanation");
    Tap("Content/Panel/Close");
    EXPECT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 5.f));
    EXPECT_FALSE(Chapters().ShouldShowInitialExplanation());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChapterBoardJourney,
                         testing::Values(Vector2Int{540, 960}, Vector2Int{1080, 2400}, Vector2Int{1920, 1080}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

} // namespace
} // namespace Corvel
