#include "engine/math/Polygon.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/SpawnPlayerModel.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/geometry/ZoneShapePointUtils.h"
#include "gameplay/territory/zonemanager/BotSpawnSearch.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/Zone.h"
#include "journeys/MatchJourney.h"

namespace Corvel {
namespace {

constexpr float StartRadius = 3.f;
constexpr int Draws = 30;

/// Newcomers land while a rival is out of its zone, with a wide loop open.
class SpawnSafetyJourney : public MatchJourney {
protected:
    /// The ground that the player would take if it went home now.
    static std::vector<Vector2> OpenLoop(const Player& player) {
        std::vector<Vector2> loop = player.Points();
        loop.push_back(player.Position2D());
        return loop;
    }

    /// Steers a brainless bot through the corners and leaves it there, out of its zone.
    bool DriveBot(const Handle<Player>& bot, std::initializer_list<Vector2> corners) {
        bot->SetMovementEnabled(true, bot.Get());
        const bool arrived = std::ranges::all_of(corners, [&](Vector2 corner) {
            return _game->WaitUntil([&] {
                bot->FaceDestinationForAutoRun(ToVector3(corner));
                return bot->IsDead() || Distance(bot->Position2D(), corner) < 1.f;
            }) && !bot->IsDead();
        });
        bot->SetMovementEnabled(false, bot.Get());
        return arrived;
    }

    /// Puts the local player down at the point, in a new start zone, at rest.
    static void Land(Vector2 point) {
        Player& player = Local();
        player.SetMovementEnabled(false, &Match());
        player.ResetStateForAutoRun(point);
        player.PlayerZone()->GenerateZoneMesh(ZoneShapePointUtils::GetStartCircle(point, StartRadius), false);
    }
};

TEST_F(SpawnSafetyJourney, TheLocalPlayerNeverLandsWhereARivalsLoopIsAboutToClose) {
    StartEmptyMatch({32.f, -32.f});
    const Handle<Player> bot = SpawnBot({-30.f, -30.f});
    Local().SetMovementEnabled(false, &Match());
    ASSERT_TRUE(DriveBot(bot, {{-30.f, 30.f}, {30.f, 30.f}, {30.f, -10.f}}));
    const std::vector<Vector2> loop = OpenLoop(*bot);

    std::optional<Vector2> landing;
    for (int i = 0; i < Draws; ++i) {
        const std::optional<Vector2> point = Roster().GetAvailablePosition(StartRadius, 0.f, 0.f);
        if (point) {
            const bool enclosed = PolygonContains(loop, *point);
            EXPECT_FALSE(enclosed) << point->x << ", " << point->y;
            // The worst of the places found is the one to land on.
            landing = landing && !enclosed ? landing : point;
        }
    }
    ASSERT_TRUE(landing);
    EXPECT_TRUE(Roster().IsInReachOfOpenTrail({0.f, 10.f}, StartRadius));
    EXPECT_TRUE(Roster().IsInReachOfOpenTrail({-29.f, 0.f}, StartRadius)) << "beside the trail";

    // The bot goes home and takes what its loop encloses, but not the newcomer.
    EXPECT_FALSE(Roster().IsInReachOfOpenTrail(*landing, StartRadius));
    Land(*landing);
    ASSERT_TRUE(DriveBot(bot, {{-30.f, -30.f}}));
    ASSERT_TRUE(_game->WaitUntil([&] { return bot->Points().empty(); }, 3.f));
    EXPECT_FALSE(Local().IsDead());
    EXPECT_FALSE(bot->IsDead());
}

TEST_F(SpawnSafetyJourney, APlaceChosenClearIsLookedAtAgainAsThePlayerLandsOnIt) {
    // The first match's own landing place would stand in for the chosen one.
    Configure(R"({"Corvel.TutorialBots.TutorialBotsConfig": {"IsEnabled": false}})");
    StartEmptyMatch({32.f, -32.f});
    const Handle<Player> bot = SpawnBot({-30.f, -30.f});
    Local().SetMovementEnabled(false, &Match());
    // The place was clear when it was chosen; since then the bot's loop has come round it.
    const Vector2 place{0.f, 10.f};
    ASSERT_TRUE(DriveBot(bot, {{-30.f, 30.f}, {30.f, 30.f}, {30.f, -10.f}}));
    ASSERT_TRUE(Roster().IsInReachOfOpenTrail(place, StartRadius));
    Roster().SpawnPlayer({.ForceSpawnPosition = place});
    ASSERT_TRUE(_game->WaitUntil([&] { return Distance(Local().PlayerZone()->Offset, place) < 0.1f; }, 3.f));
    _game->Wait(1.f);
    EXPECT_FALSE(Local().IsDead());
    EXPECT_TRUE(!bot || bot->IsDead() || bot->Points().empty()) << "the loop that would close on the player is gone";
    EXPECT_FALSE(Roster().IsInReachOfOpenTrail(place, StartRadius));
}

TEST_F(SpawnSafetyJourney, BotsNeverLandInsideTheLocalPlayersOpenLoopAndSurviveItsClosing) {
    StartEmptyMatch({-30.f, -30.f});
    ASSERT_TRUE(DriveThrough({{-30.f, 30.f}, {30.f, 30.f}, {30.f, -10.f}}));
    Local().SetMovementEnabled(false, &Match());
    const std::vector<Vector2> loop = OpenLoop(Local());

    const SpawnPlayerModel request{.IsBot = true, .UseSpawnDelay = false, .UseSpawnChance = false};
    std::vector<Handle<Player>> bots;
    BotSpawnSearch::CoastMap coast;
    for (int i = 0; i < Draws; ++i) {
        const auto place = BotSpawnSearch::ResolveBotSpawnPosition(Roster(), Arena(), request, StartRadius, coast);
        if (!place) {
            continue;
        }
        EXPECT_FALSE(PolygonContains(loop, place->Position)) << place->Position.x << ", " << place->Position.y;
        if (bots.size() < 3 && std::ranges::none_of(bots, [&](const Handle<Player>& bot) {
                return Distance(bot->Position2D(), place->Position) < 4.f * StartRadius;
            })) {
            bots.push_back(SpawnBot(place->Position));
            bots.back()->SetMovementEnabled(false, bots.back().Get());
            Local().SetMovementEnabled(false, &Match());
        }
    }
    // A forced place inside the loop is refused as well.
    EXPECT_FALSE(Roster().IsBotSpawnPositionValid({0.f, 10.f}, StartRadius, 0.f, 6.f, false));

    Local().SetMovementEnabled(true, &Match());
    ASSERT_TRUE(DriveThrough({{-30.f, -30.f}}));
    ASSERT_TRUE(_game->WaitUntil([] { return Local().Points().empty(); }, 3.f));
    EXPECT_TRUE(std::ranges::none_of(bots, [](const Handle<Player>& bot) { return bot->IsDead(); }));
}

} // namespace
} // namespace Corvel
