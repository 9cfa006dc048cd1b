#include "core/services/ServiceController.h"
#include "gameplay/arena/rules/SimilarZoneColorsMatchmaking.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "journeys/MatchJourney.h"
#include "skins/SkinController.h"

#include <algorithm>

namespace Corvel {
namespace {

/// Plays the shipped switches, and with the variant that turns each of them the other way.
class MatchSwitchJourney : public MatchJourney, public testing::WithParamInterface<bool> {
protected:
    MatchSwitchJourney() {
        Configure(R"({"Corvel.TutorialBots.TutorialBotsConfig": {"IsEnabled": false}})");
        if (GetParam()) {
            ConfigureVariant("match-switches");
        }
    }

    static bool IsSwitched() { return GetParam(); }

    static std::vector<Handle<Player>> BotsAwayFromHome() {
        std::vector<Handle<Player>> away;
        for (const Handle<Player>& player : Roster().Players()) {
            if (player && player->IsAI() && !player->IsDead() && !player->IsInOwnZone()) {
                away.push_back(player);
            }
        }
        return away;
    }
};

TEST_P(MatchSwitchJourney, KillsBeyondTheCapAddSpeedOnlyWithoutIt) {
    StartMatch();
    EXPECT_FLOAT_EQ(Local().SpeedModel()->AdditionalSpeedCeiling, IsSwitched() ? -1.f : 50.f);
    for (int kill = 0; kill < 20; ++kill) {
        Local().IncreaseKillCount();
    }
    const float atTwenty = Local().SpeedModel()->GetLinearSpeed();
    Local().IncreaseKillCount();
    const float atTwentyOne = Local().SpeedModel()->GetLinearSpeed();
    if (IsSwitched()) {
        EXPECT_GT(atTwentyOne, atTwenty);
    } else {
        EXPECT_FLOAT_EQ(atTwentyOne, atTwenty);
    }
}

TEST_P(MatchSwitchJourney, TheLocalPlayersSpawnSendsTheBotsHomeOnlyWhenSpawningSafely) {
    StartMatch();
    ASSERT_TRUE(_game->WaitUntil([] { return !BotsAwayFromHome().empty(); }, 10.f));
    const std::vector<Handle<Player>> away = BotsAwayFromHome();
    // As the zone manager announces it when the local player lands, which bots that were quicker may have left home.
    Roster().PlayerSpawn.Raise(Handle<Player>(Local()));
    // A frame for their zones to see them; a bot that was at home may walk out in it.
    _game->Wait(Driver::FrameSeconds);
    const std::vector<Handle<Player>> after = BotsAwayFromHome();
    const auto stillAway = [&](const Handle<Player>& bot) { return std::ranges::find(after, bot) != after.end(); };
    EXPECT_EQ(std::ranges::none_of(away, stillAway), IsSwitched());
}

TEST_P(MatchSwitchJourney, CoinsOfTheMatchCountOnlyWhileTheyAreOn) {
    StartMatch();
    const std::int64_t before = Match().TotalCoinsGameplay();
    Match().AddGameplayCoins(10);
    EXPECT_EQ(Match().TotalCoinsGameplay() - before, IsSwitched() ? 0 : 10);
}

TEST_F(MatchJourney, NoNewBotIsDealtAZoneColourLikeOneInPlay) {
    StartMatch();
    const SkinController& skins = *ServiceController::Get<SkinController>();
    constexpr float Degrees = 24.f;
    const std::vector<std::string> ids =
        SimilarZoneColorsMatchmaking::BuildExcludedSkinIds(Roster(), skins, Degrees, {"not-a-skin", "not-a-skin"});
    ASSERT_GE(ids.size(), 3u);
    EXPECT_EQ(ids[0], "not-a-skin");
    EXPECT_EQ(std::ranges::count(ids, "not-a-skin"), 2) << "the given ids are kept as they came";
    std::vector<std::string> expected;
    for (const Handle<SkinModel>& skin :
         SimilarZoneColorsMatchmaking::BuildColorExcludedSkinSet(Roster(), skins, Degrees)) {
        expected.push_back(skin->Id());
    }
    EXPECT_EQ(std::vector(ids.begin() + 2, ids.end()), expected);
    EXPECT_NE(std::ranges::find(ids, Local().GetSkinModel()->Id()), ids.end());

    std::vector<std::string> expanded{Local().GetSkinModel()->Id()};
    SimilarZoneColorsMatchmaking::ExpandExcludedSkinIdsByColor(skins, expanded, Degrees);
    for (const std::string& id : expanded) {
        EXPECT_TRUE(SimilarZoneColorsMatchmaking::AreSimilar(skins.TryGetSkinById(id)->ZoneColor(),
                                                             Local().GetSkinModel()->ZoneColor(), Degrees))
            << id;
    }
    EXPECT_EQ(std::ranges::count(expanded, Local().GetSkinModel()->Id()), 1);
}

INSTANTIATE_TEST_SUITE_P(Switches, MatchSwitchJourney, testing::Bool(),
                         [](const auto& info) { return info.param ? "Switched" : "Shipped"; });

} // namespace
} // namespace Corvel
