/*
 * Checks match rules that configuration can switch, and how bots are kept from wearing a colour
 * too close to one in play. The switch tests run twice, with the shipped configuration and with
 * the variant, and each expects opposite results, which shows that the switch has an effect. The
 * colour tests run once, on the plain match and home fixtures, and compare the matchmaking's lists
 * with the skins of the players present.
 */
#include "characters/CharactersManager.h"
#include "characters/model/CharactersDataModel.h"
#include "core/services/ServiceController.h"
#include "gameplay/arena/rules/SimilarZoneColorsMatchmaking.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/match/player/SpawnPlayerModel.h"
#include "gameplay/territory/zonemanager/SkinPicker.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "journeys/HomeJourney.h"
#include "journeys/MatchJourney.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"

#include <algorithm>

namespace Corvel {
namespace {

/// Plays the shipped switches, and with the variant that turns each of them the other way.
class MatchSwitchJourney : public MatchJourney, public testing::WithParamInterface<bool> {
protected:
    // The configuration is laid in the constructor, so it is in place before any test starts the
    // game.
    MatchSwitchJourney() {
        Configure(R"({"Corvel.TutorialBots.TutorialBotsConfig": {"IsEnabled": false}})");
        if (GetParam()) {
            ConfigureVariant("match-switches");
        }
    }

    static bool IsSwitched() { return GetParam(); }

    // The living bots outside their own zone at this moment. The result is a snapshot of handles,
    // which a later one can be compared with.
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
    // The shipped ceiling is 50; the variant's -1 stands for none, as the rising speed below
    // shows.
    EXPECT_FLOAT_EQ(Local().SpeedModel()->AdditionalSpeedCeiling, IsSwitched() ? -1.f : 50.f);
    // Twenty kills are enough to reach the shipped ceiling, so the next one adds speed only where
    // there is none.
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
    // Needed in both cases: with no bot away, the check at the end would hold for an empty list
    // whatever the switch does.
    ASSERT_TRUE(_game->WaitUntil([] { return !BotsAwayFromHome().empty(); }, 10.f));
    const std::vector<Handle<Player>> away = BotsAwayFromHome();
    // As the zone manager announces it when the local player lands, which bots that were quicker may have left home.
    Roster().PlayerSpawn.Raise(Handle<Player>(Local()));
    // A frame for their zones to see them; a bot that was at home may walk out in it.
    _game->Wait(Driver::FrameSeconds);
    const std::vector<Handle<Player>> after = BotsAwayFromHome();
    const auto stillAway = [&](const Handle<Player>& bot) { return std::ranges::find(after, bot) != after.end(); };
    // Only bots from the first snapshot are asked about. With the switch none of them may still be
    // away; without it at least one must be.
    EXPECT_EQ(std::ranges::none_of(away, stillAway), IsSwitched());
}

TEST_P(MatchSwitchJourney, CoinsOfTheMatchCountOnlyWhileTheyAreOn) {
    StartMatch();
    const std::int64_t before = Match().TotalCoinsGameplay();
    Match().AddGameplayCoins(10);
    // Compared as a difference, because the total also includes the player's balance.
    EXPECT_EQ(Match().TotalCoinsGameplay() - before, IsSwitched() ? 0 : 10);
}

TEST_F(MatchJourney, NoNewBotIsDealtAZoneColourLikeOneInPlay) {
    StartMatch();
    const SkinController& skins = *ServiceController::Get<SkinController>();
    constexpr float Degrees = 24.f;
    // The same id is given twice to show that the given list is neither sorted nor freed of
    // duplicates.
    const std::vector<std::string> ids =
        SimilarZoneColorsMatchmaking::BuildExcludedSkinIds(Roster(), skins, Degrees, {"not-a-skin", "not-a-skin"});
    // The two given ids and at least one found by colour. It must hold before the first two are
    // skipped below.
    ASSERT_GE(ids.size(), 3u);
    EXPECT_EQ(ids[0], "not-a-skin");
    EXPECT_EQ(std::ranges::count(ids, "not-a-skin"), 2) << "the given ids are kept as they came";
    std::vector<std::string> expected;
    for (const Handle<SkinModel>& skin :
         SimilarZoneColorsMatchmaking::BuildColorExcludedSkinSet(Roster(), skins, Degrees)) {
        expected.push_back(skin->Id());
    }
    // What follows the given ids must be the set found by colour, in the same order.
    EXPECT_EQ(std::vector(ids.begin() + 2, ids.end()), expected);
    EXPECT_NE(std::ranges::find(ids, Local().GetSkinModel()->Id()), ids.end());

    // Starts from the local player's skin alone; the call adds to this list in place. Whatever it
    // adds must be similar to that skin, and the skin itself must not be added again.
    std::vector<std::string> expanded{Local().GetSkinModel()->Id()};
    SimilarZoneColorsMatchmaking::ExpandExcludedSkinIdsByColor(skins, expanded, Degrees);
    for (const std::string& id : expanded) {
        EXPECT_TRUE(SimilarZoneColorsMatchmaking::AreSimilar(skins.TryGetSkinById(id)->ZoneColor(),
                                                             Local().GetSkinModel()->ZoneColor(), Degrees))
            << id;
    }
    EXPECT_EQ(std::ranges::count(expanded, Local().GetSkinModel()->Id()), 1);
}

// A veteran's match holds more bots than there are colours far enough apart: the bots that come once those are taken
// may look like each other, but never like the local player, whose zone would read as theirs.
TEST_F(HomeJourney, ACrowdedMatchDealsNoBotTheLocalPlayersColour) {
    OpenHome();
    // Set before the hero is chosen and the match is started from home, the way a player gets
    // there.
    CharactersDataModel::MarkPowersDiscovered();
    ServiceController::Get<CharactersManager>()->SelectCharacter("cubby_char");
    _game->Wait(0.5f);
    _game->Tap("Play");
    // The hero's powers are explained before its first match.
    ASSERT_TRUE(_game->WaitUntil([this] { return Shows("/Validate\"") || Match().GetLocalPlayer(); }, 10.f));
    // Either the explanation or the match may have come first, so the button is tapped only if it
    // shows.
    if (Shows("/Validate\"")) {
        _game->Wait(1.f);
        _game->Tap("Validate");
    }
    ASSERT_TRUE(_game->WaitUntil([] { return Match().GetLocalPlayer() && Local().IsStarted(); }, 10.f));
    // The game's own spawning stops here, so the bots that come from now on are those the loop
    // asks for.
    Match().SetReadyToSpawnBots(false);
    // The player stands still, so it does not run into the growing crowd by its own movement.
    Local().SetMovementEnabled(false, &Match());
    const Color mine = Local().GetSkinModel()->ZoneColor();
    const std::string wearing = Local().GetSkinModel()->Id();

    constexpr int Crowd = 14;
    int spawned = 0;
    for (int bot = 0; bot < Crowd; ++bot) {
        bool done = false;
        // Without delay and chance, each request is meant to be answered soon, by one callback or
        // the other.
        Roster().SpawnPlayer({.IsBot = true,
                              .UseSpawnDelay = false,
                              .UseSpawnChance = false,
                              .SpawnCallback = [&](const Handle<Player>&) { done = true; },
                              .SpawnFailedCallback = [&] { done = true; }});
        // Either outcome ends the wait, so the bots are asked for one after another and a failed
        // spawn does not stop the loop.
        _game->WaitUntil([&] { return done; }, 5.f);
    }
    // Goes through the whole roster, so bots that came before the loop are checked too. The dead
    // and those without a skin have no colour to compare.
    for (const Handle<Player>& bot : Roster().Players()) {
        if (!bot || !bot->IsAI() || bot->IsDead() || !bot->GetSkinModel()) {
            continue;
        }
        ++spawned;
        EXPECT_FALSE(SimilarZoneColorsMatchmaking::AreSimilar(bot->GetSkinModel()->ZoneColor(), mine,
                                                              SkinPicker::SimilarHueDegrees))
            << bot->GetSkinModel()->Id() << " beside " << wearing;
    }
    // Some spawns may fail, so half of the 14 is enough; without a minimum, a match with no bots
    // would pass.
    EXPECT_GE(spawned, Crowd / 2) << "a crowd past the distinct colours";
    Look("crowd");
}

// `Bool` gives false and then true, which become the names Shipped and Switched in the test
// report.
INSTANTIATE_TEST_SUITE_P(Switches, MatchSwitchJourney, testing::Bool(),
                         [](const auto& info) { return info.param ? "Switched" : "Shipped"; });

} // namespace
} // namespace Corvel
