#include "economy/CurrenciesController.h"
#include "economy/Currency.h"
#include "journeys/HomeJourney.h"

#include <gtest/gtest.h>

#include <string>

namespace Corvel {
namespace {

/// A lock of the first hour: what holds it, the games played before the player taps it, and what the tap says.
struct Lock {
    const char* Name;
    const char* Overlay;
    int GamesPlayed;
    const char* Tapped;
    const char* Says;
};

// The party's locked card stands on home beside the XP road's button, which shows once the player has XP.
const Lock Locks[] = {
    {"PartyByGames", R"({"Corvel.Features.Multiplayer.VovedAdezid.VovedAdezidConfig": {"FirstTimeAppearance": 3}})", 1,
     "Placeholder", "Play 2 games to unlock!"},
    {"PartyByTheLastGame",
     R"({"Corvel.Features.Multiplayer.VovedAdezid.VovedAdezidConfig": {"FirstTimeAppearance": 2}})", 1, "Placeholder",
     "Play 1 game to unlock!"},
    {"PartyByCountries", R"({"Corvel.Features.Multiplayer.VovedAdezid.VovedAdezidConfig": {"CountriesToUnlock": 2}})",
     1, "Placeholder", "Complete 2 countries to unlock!"},
    {"PartyBySessions", R"({"Corvel.Features.Multiplayer.VovedAdezid.VovedAdezidConfig": {"SessionsToUnlock": 3}})", 1,
     "Placeholder", "Come back later!"},
    // The first week hides the party and keeps the shop until its second reward, after four games.
    {"PartyInTheFirstWeek",
     R"({"Corvel.FTUE.FirstWeekConfig": {"IsEnabled": true, "Changes": "[{\"ch\":3,\"exp\":7},{\"ch\":16,\"exp\":7}]"}})",
     1, "Placeholder", "Play 3 games to unlock!"},
    {"ShopInTheFirstWeek",
     R"({"Corvel.FTUE.FirstWeekConfig": {"IsEnabled": true, "Changes": "[{\"ch\":3,\"exp\":7},{\"ch\":16,\"exp\":7}]"}})",
     1, "NavBar/Mover/Bar/Shop", "Games to play until it unlocks: 3"},
    {"MissionsByGames", R"({"Corvel.Missions.Model.MissionsV2Config": {"FirstTimeAppearance": 4}})", 1,
     "NavBar/Mover/Bar/Missions", "Games to play until it unlocks: 3"},
    {"World", "{}", 0, "NavBar/Mover/Bar/World", "Complete a country to unlock"},
};

class LockJourney : public HomeJourney, public testing::WithParamInterface<Lock> {
protected:
    LockJourney() {
        Configure(R"({"Corvel.XPRoad.Config.XPRoadConfig": {"IsEnabled": true}})");
        Configure(GetParam().Overlay);
    }
};

TEST_P(LockJourney, ATapOnTheLockSaysWhatOpensIt) {
    const Lock& lock = GetParam();
    OpenHome();
    for (int game = 0; game < lock.GamesPlayed; ++game) {
        PlayFromHome();
        CurrenciesController::AddCurrency(Currency::XP, 1, Placement::debug);
        LoseAndGoHome();
    }
    Tap(lock.Tapped);
    EXPECT_TRUE(Reaches(lock.Says, 2.f)) << _game->Ui().Dump();
    EXPECT_FALSE(Shows("Play more")) << "a lock that says no count or cause";
    Look(lock.Name);
}

INSTANTIATE_TEST_SUITE_P(FirstHour, LockJourney, testing::ValuesIn(Locks),
                         [](const testing::TestParamInfo<Lock>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace Corvel
