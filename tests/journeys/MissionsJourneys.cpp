#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "economy/Currency.h"
#include "journeys/HomeJourney.h"
#include "meta/missions/MissionsV2Manager.h"
#include "meta/missions/daily/MissionsV2PanelView.h"
#include "meta/missions/daily/MissionsV2ScreenView.h"
#include "meta/missions/daily/MissionsV2SlotView.h"
#include "meta/missions/daily/V2Achievement.h"
#include "meta/missions/daily/V2Mission.h"
#include "ui/framework/UIController.h"

#include <gtest/gtest.h>

namespace Corvel {

namespace {

/// The missions tab, open from the first game.
class MissionsJourney : public HomeJourney {
protected:
    MissionsJourney() {
        Configure(R"({"Corvel.FTUE.IngameStartConfig": {"IsEnabled": false},
                      "Corvel.Missions.Model.MissionsV2Config": {"FirstTimeAppearance": 0}})");
    }

    static Handle<MissionsV2ScreenView> Screen() {
        return ServiceController::Get<UIController>()->TryGetCurrentScreen<MissionsV2ScreenView>();
    }

    static Handle<MissionsV2Manager> Missions() { return ServiceController::Get<MissionsV2Manager>(); }
};

TEST_F(MissionsJourney, TheTabShowsTheDayAndAClaimPaysAndMovesTheTrack) {
    OpenHome();
    Tap("Bar/Missions");
    ASSERT_TRUE(Screen());
    EXPECT_TRUE(Shows("Daily reward") && Shows("0/3"));
    Look("daily");

    const auto mission = Missions()->Missions()[1];
    mission->DebugForceComplete();
    _game->Wait(0.3f);
    EXPECT_TRUE(Shows("Claim"));
    const auto coins = CurrenciesController::GetCurrency(Currency::CO);
    Tap("Mission1/Content/Claim/Row/ClaimButton");
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins + mission->Reward().Quantity);
    _game->Wait(3.f);
    EXPECT_TRUE(Shows("1/3"));
    EXPECT_TRUE(mission->Claimed());
    // The claimed mission has gone to the last row, out of sight.
    EXPECT_EQ(Screen()->Panel()->DailySlots()[2]->Mission(), Handle<V2Mission>(mission));
    Look("claimed");
}

TEST_F(MissionsJourney, TheLifetimeTabClaimsATierAndABannerOpensIt) {
    OpenHome();
    const auto games = Missions()->GetAchievement("play_games");
    ASSERT_TRUE(games);
    games->DebugForceCompleteTier();
    EXPECT_TRUE(Reaches("Play 75 games"));
    Look("banner");
    Tap("LiveNotifications/Banner/Achievement/Card");
    _game->Wait(0.5f);
    ASSERT_TRUE(Screen());
    EXPECT_EQ(Screen()->Panel()->CurrentTab(), MissionsV2Tab::Lifetime);

    Tap("Achievement0/Content/Claim/Row/ClaimButton");
    _game->Wait(2.5f);
    EXPECT_EQ(games->ClaimedTierCount(), 1);
    EXPECT_TRUE(Shows("Play 150 games"));
    Look("lifetime");

    // The next opening is the Daily tab again.
    Tap("Bar/Home");
    Tap("Bar/Missions");
    EXPECT_EQ(Screen()->Panel()->CurrentTab(), MissionsV2Tab::Daily);
}

TEST_F(MissionsJourney, AMatchCountsTowardsTheDaysMissions) {
    Configure(
        R"({"Corvel.Missions.Model.MissionsV2Config": {"Missions": "[{\"id\":\"play_games\",\"min\":3,\"max\":3,\"round\":1}]"}})");
    OpenHome();
    const auto mission = Missions()->Missions()[0];
    ASSERT_EQ(mission->Id(), "play_games");
    PlayFromHome();
    EXPECT_EQ(mission->Progress(), 1);
}

} // namespace

} // namespace Corvel
