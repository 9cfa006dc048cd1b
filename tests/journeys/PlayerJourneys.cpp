/*
 * Plays real matches to pin how a player moves, captures ground, kills, dies and comes back. A
 * test starts a match at a chosen point, drives the local player along waypoints or by stick and
 * keys, and then reads the player, its zone and its trail. An empty trail after a drive means that
 * the loop was closed and banked, while points left in it mean that the player is still out. Rule
 * changes are configured before the match starts. The first group runs once for each value of a
 * boolean parameter, the second group once.
 */
#include "economy/CurrenciesController.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "gameplay/GameLayers.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/GameplayStatsTracker.h"
#include "gameplay/match/debug/PlayerDebugger.h"
#include "gameplay/match/feedback/BlinkingTrailController.h"
#include "gameplay/match/pickups/AttractableSpawnable.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/match/player/crown/CrownView.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/geometry/TrailQueryUtils.h"
#include "gameplay/territory/geometry/ZoneUtils.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/Zone.h"
#include "journeys/LoggedWarnings.h"
#include "journeys/MatchJourney.h"
#include "meta/home/statistics/StatisticsController.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace Corvel {
namespace {

/// The own trail kills, turns ease out, and only the king wears a crown.
std::string ClassicRules() {
    return Files::Read(Paths::Asset("config/variants/classic-player-rules.json"));
}

class PlayerJourney : public CollisionPathJourney {
protected:
    static bool Owns(const Player& player, Vector2 point) {
        // Tests the zone's outline only, so ground circled by a trail that is still open does not
        // count as owned.
        return PolygonContains(player.OwnZone()->ZonePoints(), point);
    }

    /// A bot that has driven up from (0, -30) to the middle's doorstep, and stands there at the end of its trail.
    Handle<Player> SpawnBotWithTrail() {
        const Handle<Player> bot = SpawnBot({0.f, -30.f});
        // The local player is held while the bot drives, so it is still at the test's starting
        // point afterwards. The bot is passed as the second argument both when holding and when
        // releasing it.
        Local().SetMovementEnabled(false, bot.Get());
        EXPECT_TRUE(_game->WaitUntil([&] { return bot->Position2D().y > -8.f; }));
        bot->SetMovementEnabled(false, bot.Get());
        Local().SetMovementEnabled(true, bot.Get());
        return bot;
    }
};

TEST_P(PlayerJourney, SteersEvenlyAndKeepsItsHeadingWhenTheStickIsLetGo) {
    StartEmptyMatch({-20.f, -20.f});
    _game->Wait(0.3f);
    _game->Steer(0.f);
    Vector2 position = Local().Position2D();
    for (int frame = 0; frame < 60; ++frame) {
        _game->Wait(Driver::FrameSeconds);
        // The exchange yields the last frame's position and stores the current one, so each pass
        // measures a single frame's step. Dividing by the frame time gives a speed, which must
        // stay between 9.5 and 10.5 even in the first frames.
        const float moved = Distance(std::exchange(position, Local().Position2D()), Local().Position2D());
        EXPECT_NEAR(moved / Driver::FrameSeconds, 10.f, 0.5f) << "frame " << frame;
    }
    _game->Steer(std::nullopt);
    _game->Wait(1.f);
    // Heading 0 runs along x. One second without the stick must add about 10 to x and leave y
    // alone, which shows that both speed and heading were kept.
    EXPECT_NEAR(Local().Position2D().y, position.y, 0.01f);
    EXPECT_NEAR(Local().Position2D().x, position.x + 10.f, 0.3f);
}

TEST_P(PlayerJourney, TheKeysSteerAndCloseALoopAsTheStickDoes) {
    StartEmptyMatch({25.f, 0.f});
    const float before = Local().ZonePercent();
    // At about 10 units a second, 1.2 seconds are a leg of nearly 12, less what the turn costs:
    // from x = 25 the leg to the left ends near 13, under the limit of 17 below. The last key is
    // held longer, so that the player surely gets back into its zone.
    _game->Hold(Key::W, 1.2f);
    EXPECT_GT(Local().Position2D().y, 8.f);
    EXPECT_FALSE(Local().Points().empty());
    _game->Hold(Key::A, 1.2f);
    EXPECT_LT(Local().Position2D().x, 17.f);
    _game->Hold(Key::S, 1.2f);
    _game->Hold(Key::D, 1.5f);
    EXPECT_TRUE(Local().Points().empty());
    EXPECT_TRUE(Owns(Local(), {19.f, 5.f}));
    EXPECT_GT(Arena().GetArea(Local().ZonePercent() - before), 80.f);
}

TEST_P(PlayerJourney, ALoopCapturesWhatItEnclosesAndALoopAlongTheWallStaysInside) {
    StartEmptyMatch({25.f, 0.f});
    const float before = Local().ZonePercent();
    ASSERT_TRUE(DriveThrough({{25.f, 12.f}, {13.f, 12.f}, {13.f, 0.f}, {25.f, 0.f}}));
    EXPECT_TRUE(Owns(Local(), {19.f, 6.f}));
    EXPECT_TRUE(Local().Points().empty());
    // The gain in percent is turned into an area. The waypoints span 12 by 12, which is 144 and
    // lies inside the accepted band of 135 to 175.
    EXPECT_NEAR(Arena().GetArea(Local().ZonePercent() - before), 155.f, 20.f);

    _game->Steer(0.f);
    _game->Wait(2.f);
    // This heading still points partly at the wall, so the player is pressed against it while it
    // slides down. The loop it then closes has the wall itself as one side.
    _game->Steer(-60.f);
    _game->Wait(1.f);
    EXPECT_TRUE(Local().IsAtEdge());
    ASSERT_TRUE(DriveThrough({{25.f, -10.f}, {25.f, 0.f}}));
    EXPECT_TRUE(Owns(Local(), {35.f, -4.f}));
    EXPECT_LE(Local().OwnZone()->ZoneBounds().max.x, ArenaHalfSide + 0.01f);
}

TEST_P(PlayerJourney, AShapeThatLeavesThePlayerOutsideItsZoneLetsItsNextLoopStartFromTheRim) {
    StartEmptyMatch({25.f, 0.f});
    std::vector<std::string> warnings;
    // Gathers warnings and anything more severe from here to the end of the test, so that a
    // complaint about a zone point during either drive is caught by the last check.
    const Log::Listener listener([&warnings](LogType type, std::string_view message) {
        if (type >= LogType::Warning) {
            warnings.emplace_back(message);
        }
    });
    ASSERT_TRUE(DriveThrough({{25.f, 12.f}}));
    // Banks the trail, and adds a patch that does not reach the player.
    Local().DrawGivenShape(std::vector<Vector2>{{30, -12}, {36, -12}, {36, -6}, {30, -6}}, {.IgnoreTrail = true});
    // The player is still outside after its trail was banked, so a new trail must already exist.
    // It has to begin on the rim of the zone, or the next loop would have no closed outline to
    // capture.
    ASSERT_FALSE(Local().Points().empty());
    EXPECT_TRUE(Owns(Local(), Local().Points().front()));
    // The distance is squared: 0.01 allows a gap of 0.1 units.
    EXPECT_LT(ZoneUtils::GetSqrDistanceToBoundary(Local().OwnZone()->ZonePoints(), Local().Points().front()), 0.01f);

    const float before = Local().ZonePercent();
    ASSERT_TRUE(DriveThrough({{13.f, 12.f}, {13.f, 0.f}, {25.f, 0.f}}));
    EXPECT_TRUE(Owns(Local(), {19.f, 8.f}));
    EXPECT_GT(Arena().GetArea(Local().ZonePercent() - before), 60.f);
    EXPECT_THAT(warnings, testing::Not(testing::Contains(testing::HasSubstr("Zone point"))));
}

TEST_P(PlayerJourney, AZoneCutFromUnderThePlayerLetsItsNextLoopStartFromTheRim) {
    StartEmptyMatch({25.f, 0.f});
    const Handle<Player> bot = SpawnBot({25.f, 12.f});
    // The player must stand still, so that the only thing that can take it out of its zone is the
    // zone's change.
    Local().SetMovementEnabled(false, &Match());
    const LoggedWarnings warnings;
    const Vector2 stand = Local().Position2D();
    ASSERT_TRUE(Local().IsInOwnZone());
    // The rival's zone grows over the ground the player stands on, and the player leaves its own without a step.
    bot->DrawGivenShape(
        std::vector<Vector2>{{22.f, stand.y - 0.5f}, {28.f, stand.y - 0.5f}, {28.f, 13.f}, {22.f, 13.f}},
        {.KillPlayersInsideCreatedZone = false, .IgnoreTrail = true});
    // Gives the player two frames to find that the ground is no longer its own and to begin a
    // trail.
    _game->Wait(Driver::FrameSeconds * 2.f);
    ASSERT_FALSE(Local().IsInOwnZone());
    ASSERT_FALSE(Local().Points().empty());
    EXPECT_LT(ZoneUtils::GetSqrDistanceToBoundary(Local().OwnZone()->ZonePoints(), Local().Points().front()), 0.01f);

    Local().SetMovementEnabled(true, &Match());
    // Returns to what is left of the player's zone by way of the right side; the point (29, 3)
    // lies inside this loop.
    ASSERT_TRUE(DriveThrough({{25.f, 8.f}, {31.f, 8.f}, {31.f, -2.f}, {26.f, -2.f}}));
    EXPECT_TRUE(Local().Points().empty());
    EXPECT_TRUE(Owns(Local(), {29.f, 3.f}));
    EXPECT_THAT(warnings.Seen(), testing::Not(testing::Contains(testing::HasSubstr("Zone point"))));
}

TEST_P(PlayerJourney, CuttingABotsTrailKillsItAndTakesItsZone) {
    StartEmptyMatch({-14.f, -18.f});
    const Handle<Player> bot = SpawnBotWithTrail();
    // The ray starts 8 units left of the trail, which runs along x = 0, and is expected to stop at
    // 7.5: it meets the trail's side, half a unit before its middle line.
    const auto seen = TrailQueryUtils::TrailRayCast({-8.f, -18.f}, {1.f, 0.f}, 20.f, 0.f, GameLayers::TrailsMask);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->OwnerId, bot->OwnerID());
    EXPECT_NEAR(seen->Distance, 7.5f, 0.3f);

    ASSERT_TRUE(DriveThrough({{0.f, -18.f}}));
    EXPECT_EQ(Local().KillCount(), 1);
    EXPECT_FALSE(Roster().AnyRemainingOpponents());
    // One kill lifts the speed from 10 to 10.5.
    EXPECT_FLOAT_EQ(Local().SpeedModel()->GetLinearSpeed(), 10.5f);
    // The trail is cut at y = -18. The killer gets the ground on the side of the bot's home, as
    // far as (0, -23) here, but not the part of the trail beyond the cut.
    EXPECT_TRUE(Owns(Local(), {0.f, -30.f}));
    EXPECT_TRUE(Owns(Local(), {0.f, -23.f}));
    EXPECT_FALSE(Owns(Local(), {0.f, -12.f}));

    // A bot spawned after the kill must show nothing of the dead one: no death, no reason and no
    // trail points.
    const Handle<Player> next = SpawnBot({25.f, 25.f});
    EXPECT_FALSE(next->IsDead());
    EXPECT_EQ(next->GetDeathReason(), DeathReason::none);
    EXPECT_TRUE(next->SafeTrailColliderPoints().empty());
}

TEST_P(PlayerJourney, ABotThatCutsTheTrailKillsThePlayer) {
    StartEmptyMatch({-10.f, -15.f});
    // Lays a trail along y = -15 from x = -10 to 8. The bot sets out below it at x = 0 and needs
    // about 15 units, or a second and a half, to cross it.
    ASSERT_TRUE(DriveThrough({{8.f, -15.f}}));
    const Handle<Player> player = Local();
    const Handle<Player> bot = SpawnBot({0.f, -30.f});
    Handle<Player> killer;
    player->Died.Subscribe([&](const Handle<Player>&, const Handle<Player>& by) { killer = by; });
    player->SetMovementEnabled(false, bot.Get());

    ASSERT_TRUE(_game->WaitUntil([&] { return player->IsDead(); }, 3.f));
    EXPECT_EQ(player->GetDeathReason(), DeathReason::hit_trail);
    EXPECT_EQ(killer, bot);
    EXPECT_EQ(bot->KillCount(), 1);
}

TEST_P(PlayerJourney, TheOwnTrailKillsOnlyWhenItIsSetTo) {
    // Each call starts a fresh match, so rules configured between two calls apply to the second.
    // The path goes up along x = 0, turns back on the right, and its last leg crosses that first
    // line at y = -8. The result tells whether the player got to the end of this leg alive.
    const auto crossOwnTrail = [this] {
        StartEmptyMatch({0.f, -20.f});
        EXPECT_TRUE(DriveThrough({{0.f, 0.f}, {8.f, 0.f}, {8.f, -8.f}, {3.f, -8.f}}));
        return DriveThrough({{-6.f, -8.f}});
    };
    EXPECT_TRUE(crossOwnTrail());
    Configure(ClassicRules());
    EXPECT_FALSE(crossOwnTrail());
    EXPECT_EQ(Local().GetDeathReason(), DeathReason::hit_own_trail);
}

TEST_P(PlayerJourney, AJumpPassesOverTrailsAndClosesItsLoopOnLanding) {
    StartEmptyMatch({-10.f, -18.f});
    const Handle<Player> bot = SpawnBotWithTrail();
    // In the air the player crosses the bot's trail at x = 0 and comes full circle, yet nobody
    // dies and nothing is captured; even the fire tower's death is turned down.
    Local().SetJumping(true);
    ASSERT_TRUE(DriveThrough({{5.f, -18.f}, {5.f, -12.f}, {-10.f, -12.f}, {-10.f, -18.f}}));
    Local().Die({.Reason = DeathReason::fire_tower});
    EXPECT_FALSE(bot->IsDead());
    EXPECT_FALSE(Local().IsDead());
    EXPECT_FALSE(Owns(Local(), {-3.f, -15.f}));

    // Landing settles what the jump put off: the loop is captured, and the bot, whose trail runs
    // through it, becomes a kill.
    Local().SetJumping(false);
    EXPECT_TRUE(Owns(Local(), {-3.f, -15.f}));
    EXPECT_EQ(Local().KillCount(), 1);
}

TEST_P(PlayerJourney, TheSameSeedAndSteeringGiveTheSameMatch) {
    const auto play = [this](std::uint64_t seed) {
        StartMatch(seed);
        // Keeps the player alive for all 24 turns of 0.6 seconds, so that a whole 14.4 seconds of
        // play goes into the comparison.
        ServiceController::Get<PlayerDebugger>()->SetDebugInvincibility(true, /*silent=*/true);
        for (int turn = 0; turn < 24; ++turn) {
            _game->Steer(static_cast<float>(turn) * 75.f);
            _game->Wait(0.6f);
        }
        return _game->State()["match"].Dump();
    };
    const std::string first = play(5);
    EXPECT_EQ(play(5), first);
    // Another seed must give another match; otherwise the equality above would hold even if the
    // dump showed nothing of the play.
    EXPECT_NE(play(6), first);
}

INSTANTIATE_TEST_SUITE_P(, PlayerJourney, testing::Bool(), CollisionPathJourney::NameOf);

using PlayerRulesJourney = MatchJourney;

TEST_F(PlayerRulesJourney, ASecondFreezeStillThaws) {
    StartEmptyMatch({});
    // Two freezes are followed by a single removal, which must bring back the full speed of 10:
    // freezes do not stack. Each wait of 0.3 seconds is three times the 0.1 passed in, so the
    // change is over when the speed is read.
    Local().ApplyFreezeSpeedAndRotationMultiplier(0.f, 0.1f);
    Local().ApplyFreezeSpeedAndRotationMultiplier(0.f, 0.1f);
    _game->Wait(0.3f);
    EXPECT_EQ(Local().SpeedModel()->GetLinearSpeed(), 0.f);
    Local().RemoveFreezeSpeedAndRotationMultiplier(0.1f);
    _game->Wait(0.3f);
    EXPECT_FLOAT_EQ(Local().SpeedModel()->GetLinearSpeed(), 10.f);
}

TEST_F(PlayerRulesJourney, ADeathIsAdmittedOnceAndAJumpHoldsOffAllButTheClock) {
    StartEmptyMatch({});
    const Handle<Player> bot = SpawnBot({0.f, -30.f});
    int deaths = 0;
    // Starts out filled, so that finding it empty later proves that the death was reported without
    // a killer, not merely that the handler never ran.
    Handle<Player> credited = Local();
    bot->Died.Subscribe([&](const Handle<Player>&, const Handle<Player>& killer) {
        ++deaths;
        credited = killer;
    });
    bot->SetJumping(true);
    bot->Die({.Reason = DeathReason::bomb_power, .Killer = Local()});
    EXPECT_FALSE(bot->IsDead());

    // Running out of time gets through the jump. The second call differs in that it would count as
    // a kill, so the single death and the kill count of zero together show that it was ignored.
    bot->Die({.CountKill = false, .Reason = DeathReason::time_out, .Killer = Local()});
    bot->Die({.Reason = DeathReason::time_out, .Killer = Local()});
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(credited);
    EXPECT_EQ(Local().KillCount(), 0);
}

TEST_F(PlayerRulesJourney, ADeadBotsShellIsParkedAndTheNextBotStartsAfresh) {
    StartEmptyMatch({});
    const Handle<Player> bot = SpawnBot({0.f, -30.f});
    ASSERT_TRUE(_game->WaitUntil([&] { return bot->Points().size() > 3; }, 3.f));
    bot->Die({.Reason = DeathReason::time_out});
    // The dead bot's trail collider is then switched off, hung back under the bot at its origin
    // and left with two points far outside the arena, so that nothing of the old trail can be hit.
    _game->Wait(0.1f);
    const Node& parked = bot->GetTrailCollider()->Owner();
    EXPECT_FALSE(parked.ActiveSelf());
    EXPECT_EQ(parked.Parent(), &bot->Owner());
    EXPECT_EQ(parked.LocalPosition(), Vector3{});
    const std::vector<Vector2> dummies(2, {-10000.f, -10000.f});
    EXPECT_TRUE(std::ranges::equal(bot->GetTrailCollider()->Points(), dummies));

    const Handle<Player> next = SpawnBot({0.f, -30.f});
    EXPECT_FALSE(next->IsDead());
    EXPECT_EQ(next->KillCount(), 0);
    // The collider is awaited, not expected at once, because the new bot first has to leave its
    // zone and lay a trail. Its name must carry the new owner's id.
    EXPECT_TRUE(_game->WaitUntil([&] { return next->GetTrailCollider()->Owner().ActiveSelf(); }, 3.f));
    EXPECT_EQ(next->GetTrailCollider()->Owner().Name(), fmt::format("TrailCollider_{}", next->OwnerID()));
}

TEST_F(PlayerRulesJourney, CoinsSpentBeyondThoseCollectedAreCharged) {
    StartEmptyMatch({});
    const int64_t before = CurrenciesController::GetCurrency(Currency::CO);
    Local().AddCollectedCoins(10);
    // Spending draws on the 10 coins collected in the match first; the other 15 come off the saved
    // balance, which is read after redeeming.
    Match().SpendInGameCurrency(Local(), 25);
    Local().RedeemGameplayCurrencies();
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), before - 15);
}

TEST_F(PlayerRulesJourney, AZoneWipedDuringAJumpComesBackUnderTheLanding) {
    StartEmptyMatch({});
    Local().SetJumping(true);
    ASSERT_TRUE(DriveThrough({{0.f, 20.f}}));
    // The wipe arrives in mid-air and is held back. On landing, 20 units from the start, the
    // player gets a zone where it stands, and the old one around the origin is gone.
    Zone::KillOrDeferJumpZoneWipe(Local(), nullptr, DeathReason::zone_cut);
    Local().SetJumping(false);
    EXPECT_FALSE(Local().IsDead());
    EXPECT_TRUE(Local().IsInOwnZone());
    EXPECT_TRUE(Local().Points().empty());
    EXPECT_FALSE(Local().OwnZone()->IsPointInside({}));
}

TEST_F(PlayerRulesJourney, ALongTrailBlinksUntilItIsHomeAndAHighlightLeavesNothingBehind) {
    StartEmptyMatch({0.f, -30.f});
    BlinkingTrailController& blinking = *ServiceController::Get<BlinkingTrailController>();
    blinking.EnableForPlayer(Local(), BlinkType::Distance);
    const auto lines = [&] { return blinking.Owner().GetAllInChildren<LineRenderer>(); };
    // A blinking trail is recognised by its line having points, so the renderer may exist while
    // nothing is drawn.
    const auto isBlinking = [&] { return lines().front()->PositionCount() > 0; };
    // This wait has to run out: after one second the trail is still too short to blink, and within
    // the next three it must be long enough.
    EXPECT_FALSE(_game->WaitUntil(isBlinking, 1.f));
    EXPECT_TRUE(_game->WaitUntil(isBlinking, 3.f));
    // The first skin's trail is red, over which red would barely show: it flashes light.
    _game->Wait(0.1f);
    const Color flash = lines().front()->StartColor();
    // Green and blue must both be nearly full, which rules out a red flash whatever the red part
    // is.
    EXPECT_GT(std::min(flash.g, flash.b), 0.9f) << flash.ToHex(true);

    blinking.ShowTrailAndRedCross(Local().Owner(), Local().GetPlayerTrailView(), /*useSegment=*/true);
    ASSERT_TRUE(DriveThrough({{8.f, 0.f}, {0.f, -30.f}}));
    // Back home the blinking line is empty, and exactly one renderer remains, so the highlight has
    // taken its own away.
    EXPECT_FALSE(isBlinking());
    EXPECT_EQ(lines().size(), 1u);
}

TEST_F(PlayerRulesJourney, ARevivedPlayerComesBackHomeWithItsCrown) {
    Configure(ClassicRules());
    StartEmptyMatch({});
    // Under the classic rules the crown depends on being king, so the mark is set before the death
    // and has to outlast it for the last check to pass.
    Local().SetIsKing(true);
    ASSERT_TRUE(DriveThrough({{0.f, 15.f}}));
    Local().Die({.CountKill = false, .Reason = DeathReason::fire_tower});
    _game->Wait(0.5f);
    Local().Respawn();
    ASSERT_TRUE(_game->WaitUntil([] { return Local().IsStarted(); }, 1.f));
    EXPECT_TRUE(Local().IsInOwnZone());
    EXPECT_TRUE(Local().Points().empty());
    _game->Wait(3.1f);
    const Handle<CrownView> crown = Local().Owner().GetInChildren<CrownView>();
    EXPECT_TRUE(crown && crown->IsShown());
}

TEST_F(PlayerRulesJourney, APlayerWhoseZoneWentToItsKillerComesBackOnGroundOfItsOwn) {
    Configure(R"({"Corvel.Core.Revive.ReviveRequirementsConfig": {"IsEnabled": true, "PaintPercentMin": 30},
                  "Corvel.TutorialBots.TutorialBotsConfig": {"IsEnabled": false}})");
    StartEmptyMatch({-20.f, 0.f});
    const Handle<Player> bot = SpawnBot({-20.f, 14.f});
    // The radius of 16 is more than the 14 units between the two starting points, so the player's
    // own start falls to the killer. That leaves the respawn no old ground to return to.
    Local().Die({.CountKill = false, .Reason = DeathReason::hit_trail, .Killer = bot, .KillCircleRadius = 16.f});
    ASSERT_TRUE(bot->OwnZone()->IsPointInside({-20.f, 0.f}));

    Local().Respawn();
    ASSERT_TRUE(_game->WaitUntil([] { return Local().IsStarted(); }, 3.f));
    EXPECT_TRUE(Local().OwnZone()->Owner().ActiveSelf());
    // The new zone must lie clear of the killer's, or the capture below would cut it away from
    // under the player.
    EXPECT_FALSE(bot->OwnZone()->IsPointInside(Local().Position2D()));
    // The killer's next capture cuts the other zones, and the player's own is not under it.
    bot->DrawGivenShape(std::vector<Vector2>{{-36, 20}, {-30, 20}, {-30, 26}, {-36, 26}}, {});
    _game->Wait(0.2f);
    EXPECT_FALSE(Local().IsDead()) << static_cast<int>(Local().GetDeathReason());
}

TEST_F(PlayerRulesJourney, KillingTheLastBotOnANearlyFullArenaWins) {
    StartEmptyMatch({});
    const Handle<Player> bot = SpawnBot({37.f, 37.f});
    const Handle<Player> player = Local();
    bool hasWon = false;
    player->Won.Subscribe([&](const Handle<Player>&) { hasWon = true; });
    // An 80 by 80 square without an 8 by 8 corner: 64 of 6400, or one percent, stays free, and the
    // bot stands in it.
    const std::vector<Vector2> allButACorner{{-40, -40}, {40, -40}, {40, 32}, {32, 32}, {32, 40}, {-40, 40}};
    player->DrawGivenShape(allButACorner, {});
    EXPECT_LT(player->ZonePercent(), 100.f);

    // The kill itself takes no territory, so the step to exactly 100 percent comes from winning on
    // a nearly full arena and not from inheriting the bot's zone.
    bot->Die({.Reason = DeathReason::bomb_power, .Killer = player, .IsTakingTerritory = false});
    EXPECT_EQ(player->ZonePercent(), 100.f);
    EXPECT_TRUE(_game->WaitUntil([&] { return hasWon; }, 15.f));
}

TEST_F(PlayerRulesJourney, TheBestScoreFollowsTheLocalPlayersLoopsAndNotTheBots) {
    StartEmptyMatch({25.f, 0.f});
    const StatisticsController& statistics = *ServiceController::Get<StatisticsController>();
    const float before = statistics.BestScore();
    const Handle<Player> bot = SpawnBot({-30.f, 0.f});
    bot->DrawGivenShape(std::vector<Vector2>{{-38, -38}, {-10, -38}, {-10, 38}, {-38, 38}}, {});
    // The bot's shape is far larger than the player's loop below, so a score that followed any
    // player's capture would change here.
    EXPECT_EQ(statistics.BestScore(), before);

    ASSERT_TRUE(DriveThrough({{25.f, 12.f}, {13.f, 12.f}, {13.f, 0.f}, {25.f, 0.f}}));
    EXPECT_GT(Local().ZonePercent(), 3.f);
    // In the first countries the score is the percent that the player is shown.
    EXPECT_FLOAT_EQ(statistics.BestScore(), std::max(before, GameplayStatsTracker::RecordedBestScore(Local())));
}

TEST_F(PlayerRulesJourney, APickupInRangeFliesToThePlayerUnlessItIsInTheAir) {
    StartEmptyMatch({});
    // The player stays at the origin, so each pickup's x is also its distance: 4 is within reach
    // and 6 is not.
    Local().SetMovementEnabled(false, &Arena());
    const auto place = [](float x) -> Node& {
        Node& node = Node::Create("Pickup");
        node.Add<AttractableSpawnable>().OnSpawn({x, 0.f, 0.f});
        return node;
    };
    const Node& near = place(4.f);
    const Node& far = place(6.f);
    Local().SetJumping(true);
    _game->Wait(0.6f);
    // Compared exactly, since a pickup that is not attracted must not move at all. The same wait
    // after landing is enough for it to arrive.
    EXPECT_EQ(near.Position().x, 4.f);

    Local().SetJumping(false);
    _game->Wait(0.6f);
    EXPECT_LT(Distance(near.Position2D(), Local().Position2D()), 0.01f);
    EXPECT_EQ(far.Position().x, 6.f);
}

} // namespace
} // namespace Corvel
