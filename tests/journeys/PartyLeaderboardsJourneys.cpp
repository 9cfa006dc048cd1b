#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "journeys/BackendJourney.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "social/leaderboards/LeaderboardService.h"
#include "social/partyleaderboards/PartyLeaderboardMilestonesService.h"
#include "social/partyleaderboards/PartyLeaderboardService.h"
#include "social/partyleaderboards/popup/PartyLeaderboardsPopup.h"
#include "social/player/NakamaPlayerService.h"
#include "social/player/SkinInfo.h"
#include "ui/framework/UIController.h"

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace Corvel {
namespace {

struct Rival {
    const char* Name;
    int Trophies;
    bool SameCountry;
};

class PartyLeaderboardsJourney : public BackendJourney, public testing::WithParamInterface<Vector2Int> {
protected:
    PartyLeaderboardsJourney() {
        _screenSize = GetParam();
        ConfigureVariant("party-leaderboards");
    }

    static PartyLeaderboardService& Party() { return *ServiceController::Get<PartyLeaderboardService>(); }
    static PartyLeaderboardMilestonesService& Milestones() {
        return *ServiceController::Get<PartyLeaderboardMilestonesService>();
    }

    template <class T>
    T Await(const Task<T>& task) {
        _game->WaitUntil([&] { return task.IsCompleted(); });
        return task.Result();
    }

    /// Players of the server whose trophies are on the board before the player looks.
    void AddRivals(const std::vector<Rival>& rivals) {
        const auto skins = ServiceController::Get<SkinController>()->GetAllShopSkins();
        const std::string country = ServiceController::Get<NakamaPlayerService>()->CountryCode();
        for (std::size_t i = 0; i < rivals.size(); ++i) {
            _server.AddPlayer({.Name = rivals[i].Name,
                               .CountryCode = rivals[i].SameCountry ? country : std::string("jp"),
                               .AvatarId = SkinInfo::ToJson(skins.at((i * 3) % skins.size())->Id(), ""),
                               .Board = "party-1",
                               .Score = rivals[i].Trophies});
        }
    }

    void EarnTrophies(int trophies) {
        const int before = Party().CurrentScore();
        Party().SubmitScore(trophies);
        ASSERT_TRUE(_game->WaitUntil([&] { return Party().CurrentScore() == before + trophies; }));
    }

    /// A picture for each size of the window.
    void Shot(std::string_view moment) { Look(fmt::format("{}x{}-{}", GetParam().x, GetParam().y, moment)); }

    bool OpenPopup() {
        const auto opened = PartyLeaderboardsPopup::TryOpenAsync({});
        const bool result = Await(opened);
        _game->Wait(1.5f);
        return result;
    }
};

TEST_P(PartyLeaderboardsJourney, TheBoardShowsTheRivalsAndTheMilestonesPayOnce) {
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Party().IsScoreInitialized(); }));
    EXPECT_EQ(Party().CurrentScore(), 0);
    AddRivals({{"Mika", 61, true}, {"Odile", 44, false}, {"Bruno", 12, true}, {"Yumi", 7, false}});

    EarnTrophies(45);
    auto snapshot = Milestones().GetSnapshot();
    EXPECT_EQ(snapshot.ReachedMilestonesCount, 3) << "thresholds 1, 21 and 41";
    EXPECT_EQ(snapshot.NextMilestoneThreshold, 61);
    ASSERT_EQ(snapshot.ClaimableRewardsCount(), 3);

    ASSERT_TRUE(OpenPopup());
    EXPECT_EQ(CurrentPopup(), "PartyLeaderboardsPopup");
    Shot("friends");
    Tap("World");
    _game->Wait(1.f);
    EXPECT_TRUE(Reaches("Mika"));
    EXPECT_TRUE(Shows("Odile"));
    Shot("world");
    Tap("Country");
    _game->Wait(1.f);
    EXPECT_TRUE(Reaches("Bruno"));
    EXPECT_FALSE(Shows("Odile")) << "another country";
    Shot("country");

    const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
    const std::int64_t gems = Gems();
    Tap("MilestonesProgressBar/Row/Claim");
    _game->Wait(0.6f);
    Shot("claim");
    if (std::getenv("BOARDS_UI")) {
        std::ofstream(std::getenv("BOARDS_UI")) << _game->Ui().Dump(true);
    }
    Tap("ClaimRewardOverlay/Panel/Row[1]/Claim");
    _game->Wait(4.f);
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins + 2000) << "two of co_22";
    EXPECT_EQ(Gems(), gems + 25) << "one of ge_06";
    EXPECT_EQ(Milestones().ClaimableRewardsCount(), 0);
    Shot("claimed");

    Milestones().ClaimAll(false, {});
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins + 2000) << "nothing is paid twice";
}

TEST_P(PartyLeaderboardsJourney, AFailedSubmissionDropsTheBonusWithAToast) {
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Party().IsScoreInitialized(); }));
    Party().SetPendingBonusTrophies(5);
    _server.Stop();
    Party().SubmitScore(9);
    EXPECT_TRUE(Reaches("Failed to submit your score."));
    EXPECT_EQ(Party().PendingBonusTrophies(), 0);
    EXPECT_EQ(Party().CurrentScore(), 0);
}

TEST_P(PartyLeaderboardsJourney, ABoardThatCannotBeReachedClosesThePopupWithAToast) {
    _server.Stop();
    OpenHome();
    ExpectErrors(1);
    EXPECT_FALSE(OpenPopup());
    EXPECT_TRUE(Reaches("Could not load leaderboard."));
    EXPECT_EQ(CurrentPopup(), "");
    Shot("unreachable");
}

INSTANTIATE_TEST_SUITE_P(Sizes, PartyLeaderboardsJourney, testing::Values(Vector2Int{540, 960}, Vector2Int{1080, 2400}),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace
} // namespace Corvel
