/*
 * Plays scripted matches inside the running game and checks how zones are cut, captured and
 * cleaned up, and how players enter and leave the arena. The hand-built tests mostly clear the
 * arena with BootOn, place motionless bots with AddBot, then cut zones directly or hand a finished
 * trail to CloseLoop, which can also run the cuts that follow. Outcomes are read back from the
 * same zones and players, often as mesh areas that can be worked out by hand. Deaths are recorded
 * by subscribing to the event bus before the action. The last suite closes seeded random loops
 * instead and checks general invariants after each one.
 */
#include "core/signals/EventBus.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Node.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/SpawnPlayerModel.h"
#include "gameplay/territory/CountryOutlines.h"
#include "gameplay/territory/RandomTrails.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/arena/ZonesTexturesReworkController.h"
#include "gameplay/territory/geometry/MeshUtils.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/Zone.h"
#include "gameplay/territory/zones/ZoneUtilities.h"
#include "gameplay/territory/zones/registry/GameplayZonesManager.h"
#include "journeys/LoggedWarnings.h"
#include "journeys/MatchJourney.h"
#include "skins/SkinController.h"
#include "utils/geometry/VectorExtends.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <map>

namespace Corvel {
namespace {

using namespace RandomTrails;

/// The game behind its home screen, with bots that stand still until a test moves them.
class TerritoryJourney : public MatchJourney {
protected:
    // Bot spawning is switched off first, then requests already pending are dropped, and only then
    // is the level replaced. In another order a bot from the booted game could still land in the
    // new arena and upset the areas and player counts that the tests expect.
    void BootOn(const Outline& arena, int seed = 1) {
        Boot(static_cast<std::uint64_t>(seed));
        _game->Wait(2.f);
        Match().SetReadyToSpawnBots(false);
        Roster().ResetPlayersSpawning();
        Arena().GenerateNewLevel(arena);
        ASSERT_TRUE(_game->WaitUntil([] { return Arena().IsReady(); }));
    }

    /// Empty when there was no room.
    Handle<Player> AddBot(std::optional<Vector2> position = {}, Outline zone = {}) {
        // Spawning answers through callbacks, so the call is turned into a blocking one: both the
        // success and the failure callback set isDone, and only success fills the handle. A caller
        // tells the two apart by testing the returned handle.
        Handle<Player> spawned;
        bool isDone = false;
        Roster().SpawnPlayer({.IsBot = true,
                              .UseSpawnDelay = false,
                              .ForceSpawnPosition = position,
                              .ForceZonePoints = std::move(zone),
                              .SpawnFailedCallback = [&] { isDone = true; }},
                             [&](const Handle<Player>& bot) {
                                 // The match itself is named as the one holding the bot still. The
                                 // share is refreshed here so that ZonePercent already fits a zone
                                 // forced by the caller.
                                 bot->SetMovementEnabled(false, &Match());
                                 bot->SetPercent();
                                 spawned = bot;
                                 isDone = true;
                             });
        // An ASSERT cannot be used in a function that returns a value, so a timeout is recorded as
        // a failure and the empty handle is returned.
        EXPECT_TRUE(_game->WaitUntil([&] { return isDone; }));
        return spawned;
    }

    // Stands in for a player who has walked the trail: derives both trail edges from the centre
    // line, puts the player at its end and closes the loop at once. The trail needs at least two
    // points, because each edge is trimmed at both ends. Passing false for cutsZones stops before
    // rival zones are cut, so a test can look at the state between capture and cut.
    static void CloseLoop(Player& player, Outline trail, bool cutsZones = true) {
        Outline left = Side(trail, TrailRadius);
        Outline right = Side(trail, -TrailRadius);
        for (Outline* edge : {&left, &right}) {
            *edge = Outline(edge->begin() + 1, edge->end() - 1);
        }
        // The trail has a width, so a centre point may lie inside the arena while the edge beside
        // it reaches past the border. Any point within two trail radii of the border therefore
        // turns on the overflow check.
        const bool touchesEdge = std::ranges::any_of(
            trail, [](Vector2 point) { return Arena().IsPointNearPlaygroundBorder(point, 2.f * TrailRadius); });
        player.Transform().SetPosition2D(trail.back());
        player.PlayerZone()->CloseLoop(left, right, trail, player, touchesEdge);
        if (cutsZones) {
            player.CutZones();
        }
    }

    // Returns its own vector, so a caller can go on walking the list while players and zones come
    // and go.
    static std::vector<Handle<Zone>> Zones() { return ServiceController::Get<GameplayZonesManager>()->Zones(); }
};

// One zone of 40 by 10 goes through three cuts in turn, each starting from what the last one left.
// The steps cannot be reordered without working out the areas again.
TEST_F(TerritoryJourney, ACutLeavesTheOwnerItsOwnPieceOrKillsIt) {
    BootOn(Shapes::Box(-60, -60, 60, 60));
    const Handle<Player> victim = AddBot(Vector2(-15, 0), Shapes::Box(-20, -5, 20, 5));
    const Handle<Player> cutter = AddBot(Vector2(0, 30));
    const Handle<Zone> zone = victim->PlayerZone();
    _game->Wait(2.f);
    // Which piece survives depends on where the owner stands, so its position is set exactly once
    // the waiting is over.
    victim->Transform().SetPosition2D({-15, 0});
    const auto cut = [&](const Outline& shape) {
        zone->TryCutIfIntersectZoneExists(cutter->PlayerZone(), shape, true);
    };

    // The box overlaps the zone's corner by 0.2 by 0.2, an area of 0.04. Taking it would leave
    // 399.96, which the tolerance of 0.01 would reject.
    cut(Shapes::Box(19.8f, 4.8f, 25, 9));
    EXPECT_NEAR(zone->MeshArea(), 400.f, 0.01f) << "a crumb is no cut";

    // A strip 2 wide splits the zone into x -20 to -10, area 100, and x -8 to 20, area 280. The
    // owner at x -15 stands in the first.
    cut(Shapes::Box(-10, -9, -8, 9));
    EXPECT_NEAR(zone->MeshArea(), 100.f, 0.01f) << "the smaller piece, where the owner stands";
    EXPECT_FALSE(victim->IsDead());
    EXPECT_FLOAT_EQ(victim->ZonePercent(), Arena().GetPercent(zone->MeshArea()));

    std::optional<DeathReason> reason;
    EventBus::KillAchieved.Subscribe(&Match(), [&](const auto&, const auto&, DeathReason why) { reason = why; });
    // Of the remaining x -20 to -10 this takes everything right of -17. A piece of area 30 is
    // left, but the owner at -15 is not on it. The optional stays empty if no death is announced,
    // which fails the comparison as well.
    cut(Shapes::Box(-17, -9, -8, 9));
    EXPECT_EQ(reason, DeathReason::zone_cut) << "the ground under it is gone, and it had no trail";
}

// Guards the shortcut of skipping a pair of zones whose last cut took nothing. A remembered result
// must be dropped when either outline changes, so the test changes the cutter, then the zone, then
// each in turn, and cuts after every change.
TEST_F(TerritoryJourney, ACutThatTookNothingIsTriedAgainOnceEitherZoneChangesNearTheOther) {
    BootOn(Shapes::Box(-60, -60, 60, 60));
    const Handle<Player> victim = AddBot(Vector2(-15, 0), Shapes::Box(-20, -5, 20, 5));
    const Handle<Player> cutter = AddBot(Vector2(0, 10), Shapes::Box(-3, 7, 3, 13));
    ASSERT_TRUE(victim && cutter);
    _game->Wait(0.5f);
    victim->Transform().SetPosition2D({-15, 0});
    const Handle<Zone> zone = victim->PlayerZone();
    const auto cut = [&] { zone->TryCutIfIntersectZoneExists(cutter->PlayerZone(), {}, false); };

    cut();
    EXPECT_NEAR(zone->MeshArea(), 400.f, 0.01f) << "the zones lie apart";
    // The cutter now covers x 10 to 20 of the zone, so 10 by 10 is taken from 400. Cutting again
    // straight afterwards must find nothing more.
    cutter->PlayerZone()->GenerateZoneMesh(Shapes::Box(10, -10, 30, 10), /*checkOverflow=*/false);
    cut();
    EXPECT_NEAR(zone->MeshArea(), 300.f, 0.01f) << "the cutter has grown into it";
    cut();
    EXPECT_NEAR(zone->MeshArea(), 300.f, 0.01f);
    // Restores the full 400 while the cutter stays as it was, so here only the zone's own change
    // can cause the new cut.
    zone->GenerateZoneMesh(Shapes::Box(-20, -5, 20, 5), /*checkOverflow=*/false);
    cut();
    EXPECT_NEAR(zone->MeshArea(), 300.f, 0.01f) << "it has grown back into the cutter";
    EXPECT_FALSE(victim->IsDead());

    // Along their shared border, a cutter that grows elsewhere takes nothing, nor does one that lies apart.
    const Outline grownElsewhere{{10, -10}, {30, -10}, {30, 30}, {20, 30}, {20, 10}, {10, 10}};
    for (const Outline& outline : {grownElsewhere, Shapes::Box(-3, 7, 3, 13)}) {
        cutter->PlayerZone()->GenerateZoneMesh(outline, /*checkOverflow=*/false);
        cut();
        EXPECT_NEAR(zone->MeshArea(), 300.f, 0.01f);
    }

    // Beside a cutter along their border, the zone grows away from it and the cutter away from the zone, which takes
    // nothing, until the cutter reaches in.
    const Outline beside = Shapes::Box(10, -5, 20, 5);
    // The bulge on the far side is 6 by 4 and adds 24 to the 300 left so far. The tongue of
    // reachingIn is 10 by 2 and takes 20 of it again, giving 304.
    const Outline bulging{{-20, -5}, {10, -5}, {10, 5}, {-20, 5}, {-20, 2}, {-26, 2}, {-26, -2}, {-20, -2}};
    const Outline grownAway{{10, -5}, {20, -5}, {26, 0}, {20, 5}, {10, 5}};
    const Outline reachingIn{{10, -5}, {20, -5}, {20, 5}, {10, 5}, {10, 1}, {0, 1}, {0, -1}, {10, -1}};
    const struct {
        const Outline* ZoneOutline;
        const Outline* CutterOutline;
        float Area;
    } steps[] = {{nullptr, &beside, 300.f},
                 {&bulging, nullptr, 324.f},
                 {nullptr, &grownAway, 324.f},
                 {nullptr, &reachingIn, 304.f}};
    // A null outline leaves that side unchanged, so each step alters one zone only and shows that
    // this change alone is noticed. The steps build on one another.
    for (const auto& step : steps) {
        if (step.ZoneOutline) {
            zone->GenerateZoneMesh(*step.ZoneOutline, /*checkOverflow=*/false);
        }
        if (step.CutterOutline) {
            cutter->PlayerZone()->GenerateZoneMesh(*step.CutterOutline, /*checkOverflow=*/false);
        }
        cut();
        EXPECT_NEAR(zone->MeshArea(), step.Area, 0.01f);
    }
    EXPECT_FALSE(victim->IsDead());
    // The cutter's outline now surrounds the whole zone without crossing it. A test that looked
    // only for nearby or crossing edges would miss this case.
    cutter->PlayerZone()->GenerateZoneMesh(Shapes::Box(-40, -40, 40, 40), /*checkOverflow=*/false);
    cut();
    EXPECT_TRUE(victim->IsDead()) << "the cutter has grown round it, with no edge near it";
}

TEST_F(TerritoryJourney, AStepOutAndBackThatLeftNoTrailPointOutsideTakesNothingAndSaysNothing) {
    BootOn(Shapes::Box(-60, -60, 60, 60));
    const Handle<Player> bot = AddBot(Vector2(0, 0), Shapes::Box(-20, -5, 20, 5));
    ASSERT_TRUE(bot);
    // Created after the setup and before the first loop, since the check at the end expects no
    // warning at all from either attempt.
    const LoggedWarnings warnings;
    // Its point where it left and its point where it came back lie inside, just under the edge.
    Outline mid{{0.f, 4.9f}, {0.4f, 4.9f}};
    // The zone's upper edge is at y 5. The centre line at 4.9 and this side at 4.6 are inside,
    // while the other side at 5.2 is outside: only the trail's width sticks out, which must not
    // count as a loop.
    Outline left{{0.f, 4.6f}, {0.4f, 4.6f}};
    Outline right{{0.f, 5.2f}, {0.4f, 5.2f}};
    EXPECT_FALSE(bot->PlayerZone()->CloseLoop(left, right, mid, *bot, /*checkOverflow=*/false));
    // And one whose step back in passes over a notch of the outline.
    const Outline notch{{-20, -5}, {20, -5}, {20, 5}, {0.15f, 5}, {0.1f, 4.8f}, {0.05f, 5}, {-20, 5}};
    // The notch dips to y 4.8 at x 0.1, so the line at 4.9 leaves the zone briefly between x 0.075
    // and 0.125 although both its end points are inside.
    bot->PlayerZone()->GenerateZoneMesh(notch, /*checkOverflow=*/false);
    const float notched = bot->PlayerZone()->MeshArea();
    mid = {{0.f, 4.9f}, {0.4f, 4.9f}};
    EXPECT_FALSE(bot->PlayerZone()->CloseLoop(left, right, mid, *bot, /*checkOverflow=*/false));
    EXPECT_NEAR(bot->PlayerZone()->MeshArea(), notched, 0.01f);
    EXPECT_THAT(warnings.Seen(), testing::IsEmpty());
}

// The loop encloses roughly x -30 to 30 and y -20 to 20, and the four rivals differ in where they,
// their zones and their trails lie relative to it. Capture and cut are run apart to show which of
// the two kills.
TEST_F(TerritoryJourney, ACaptureKillsTheRivalsItCatchesUnlessTheyStandInTheirOwnZones) {
    BootOn(Shapes::Box(-60, -60, 60, 60));
    const Handle<Player> hunter = AddBot(Vector2(0, -30), Shapes::Box(-5, -35, 5, -25));
    const Handle<Player> caught = AddBot(Vector2(-40, 40), Shapes::Box(-45, 35, -35, 45));
    // This zone spans x 24 to 36 and its owner stands at 27. The loop's side at x 30 therefore
    // encloses the owner but only half of the ground.
    const Handle<Player> sheltered = AddBot(Vector2(27, 0), Shapes::Box(24, -5, 36, 5));
    const Handle<Player> drawing = AddBot(Vector2(40, 40), Shapes::Box(35, 35, 45, 45));
    const Handle<Player> apart = AddBot(Vector2(-40, -45), Shapes::Box(-45, -50, -35, -40));
    ASSERT_TRUE(hunter && caught && sheltered && drawing && apart);
    _game->Wait(0.5f);
    std::map<int, DeathReason> deaths;
    EventBus::KillAchieved.Subscribe(
        &Match(), [&](const auto&, const auto& victim, DeathReason why) { deaths[victim->ID()] = why; });

    caught->Transform().SetPosition2D({-10, 0});
    drawing->Transform().SetPosition2D({40, 30});
    // The bot and both ends of its trail are outside the loop; only the middle point at (20, 10)
    // is inside. Its death can thus come from the trail alone.
    drawing->EditPoints() = {{40, 34}, {20, 10}, {40, 30}};
    apart->Transform().SetPosition2D({-40, -30});
    apart->EditPoints() = {{-40, -39}, {-40, -30}};
    CloseLoop(*hunter, {{-2, -25}, {-30, -20}, {-30, 20}, {30, 20}, {30, -20}, {2, -25}}, /*cutsZones=*/false);

    EXPECT_EQ(deaths[caught->ID()], DeathReason::zone_cut) << "caught in the open";
    EXPECT_EQ(deaths[drawing->ID()], DeathReason::hit_trail) << "its trail ran into the area";
    EXPECT_FALSE(sheltered->IsDead()) << "its own zone shelters it, until the zones are cut";
    EXPECT_FALSE(apart->IsDead());
    EXPECT_FALSE(hunter->IsDead());
    // Looking up an id in the map adds it when absent, so the two checks above already guarantee
    // two entries. This count shows that nobody else died.
    EXPECT_EQ(deaths.size(), 2u);

    // The cut that follows takes the ground under the sheltered one, and still spares it: it keeps what lies outside.
    hunter->CutZones();
    EXPECT_FALSE(sheltered->PlayerZone()->IsPointInside(sheltered->Position2D()));
    EXPECT_FALSE(sheltered->IsDead());
    EXPECT_EQ(deaths.size(), 2u);
    // A further second of play would reveal a death that is decided only on a later frame.
    _game->Wait(1.f);
    EXPECT_FALSE(sheltered->IsDead());
}

// Four zones cover the four cases: excluded by owner id, hit, belonging to the cutter, and out of
// reach. Only the hit one may lose area.
TEST_F(TerritoryJourney, APowersCutSparesItsOwnerAndThoseItExcludes) {
    BootOn(Shapes::Box(-60, -60, 60, 60));
    const Handle<Player> spared = AddBot(Vector2(-15, 0), Shapes::Box(-20, -5, -10, 5));
    const Handle<Player> victim = AddBot(Vector2(19, 0), Shapes::Box(10, -5, 20, 5));
    const Handle<Player> cutter = AddBot(Vector2(0, 10), Shapes::Box(-3, 7, 3, 13));
    const Handle<Player> faraway = AddBot(Vector2(0, -40), Shapes::Box(-5, -45, 5, -35));
    ASSERT_TRUE(spared && victim && cutter && faraway);
    _game->Wait(0.5f);

    // The cut reaches 16 from the origin, over all four zones but the far one.
    const int excluded[] = {spared->OwnerID()};
    ZoneUtilities::CutZone({0, 0}, VectorExtends::GetCirclePoints({0, 0}, 16.f), cutter, excluded);
    EXPECT_NEAR(spared->PlayerZone()->MeshArea(), 100.f, 0.01f);
    EXPECT_NEAR(cutter->PlayerZone()->MeshArea(), 36.f, 0.01f);
    EXPECT_NEAR(faraway->PlayerZone()->MeshArea(), 100.f, 0.01f);
    // The circle reaches x 16 at y 0 and about 15.2 at the zone's upper and lower edges. Of x 10
    // to 20 a strip a little over 4 wide remains, between 40 and 50 in area, and the owner at 19
    // is on it.
    EXPECT_LT(victim->PlayerZone()->MeshArea(), 50.f);
    EXPECT_FALSE(victim->IsDead()) << "it stands in the piece that it keeps";

    // A radius of zero must be refused and leave the cutter's 6 by 6 zone untouched.
    EXPECT_FALSE(ZoneUtilities::CreateCircleZone(cutter, Vector2(0, 40), 0.f, false, false));
    EXPECT_NEAR(cutter->PlayerZone()->MeshArea(), 36.f, 0.01f);
}

// A request counts as a player from the moment it is made, even during its delay. The count must
// fall again when the request is reset or finds no room, or later spawns would be held back by
// players who do not exist.
TEST_F(TerritoryJourney, RequestsAreCountedUntilTheyEndHoweverTheyEnd) {
    BootOn(Shapes::Box(-4, -4, 4, 4));
    Roster().SpawnPlayer({.IsBot = true, .SpawnDelaySecondsOverride = 7});
    EXPECT_EQ(Roster().GetNbPlayers(), 1);
    Roster().ResetPlayersSpawning();
    _game->Wait(0.1f);
    EXPECT_EQ(Roster().GetNbPlayers(), 0);

    EXPECT_TRUE(AddBot());
    EXPECT_FALSE(AddBot()) << "there is room for one";
    _game->Wait(0.1f);
    EXPECT_EQ(Roster().GetNbPlayers(), 1);
}

TEST_F(TerritoryJourney, AWinThatCompletesTheCountryKeepsTheBotsOut) {
    StartEmptyMatch({0, 0});
    // The optional tells an event that has not come from an answer of false. The question is asked
    // inside the handler because the answer matters at the moment the match ends.
    std::optional<bool> couldSpawnBots;
    EventBus::GameFinishedAllModes.Subscribe(&Match(), [&](GameMode) { couldSpawnBots = Roster().CanSpawnBots(); });
    Local().PlayerZone()->GenerateZoneMesh(Arena().Points(), /*checkOverflow=*/false);
    Local().SetPercent();
    ASSERT_TRUE(_game->WaitUntil([&] { return couldSpawnBots.has_value(); }));
    EXPECT_FALSE(*couldSpawnBots) << "the share was read after the player had gone";
}

TEST_F(TerritoryJourney, ALocalPlayerWithNoRoomMakesSomeByRemovingABot) {
    BootOn(Shapes::Box(-30, -30, 30, 30));
    // The bot's zone is the arena itself, so no free ground is left for the player requested next.
    const Handle<Player> bot = AddBot(Vector2(0, 0), Shapes::Box(-30, -30, 30, 30));
    ASSERT_TRUE(bot);
    Handle<Player> landed;
    Roster().SpawnPlayer({.IgnoreSafeZone = true}, [&](const Handle<Player>& player) { landed = player; });
    ASSERT_TRUE(_game->WaitUntil([&] { return static_cast<bool>(landed); }));
    EXPECT_TRUE(bot->IsDead());
    EXPECT_FALSE(landed->IsDead());
    EXPECT_TRUE(Arena().IsPositionInside(landed->Position2D()));
}

// Player objects are pooled, so anything left pointing at a dead bot would later act on whichever
// bot reuses the object. The test checks the zone's visitor list first, then the effect on the
// next user.
TEST_F(TerritoryJourney, ABotHandedBackInARivalsZoneLeavesItsVisitorsAndSparesTheNextBotOfItsShell) {
    BootOn(Shapes::Box(-60, -60, 60, 60));
    const Handle<Player> host = AddBot(Vector2(-30, 0), Shapes::Box(-40, -10, -20, 10));
    const Handle<Player> visitor = AddBot(Vector2(30, 0));
    ASSERT_TRUE(host && visitor);
    const Handle<Zone> hostZone = host->PlayerZone();
    const auto holds = [](const std::vector<Handle<Player>>& players, const Handle<Player>& player) {
        return std::ranges::find(players, player) != players.end();
    };
    visitor->Transform().SetPosition2D({-25, 5});
    ASSERT_TRUE(_game->WaitUntil([&] { return visitor->IsInEnemyZone(); }));
    ASSERT_TRUE(holds(hostZone->PlayersInZone(), visitor));

    visitor->Die({.PlayDestroyFx = false, .CountKill = false});
    ASSERT_TRUE(_game->WaitUntil([&] { return !holds(Roster().Players(), visitor); }));
    EXPECT_FALSE(holds(hostZone->PlayersInZone(), visitor)) << "the shell has left the zone";

    // The shell's next bot, home in its own zone, is not pushed out of it when the host's zone goes.
    Handle<Player> next;
    // The pool may hand out other objects first, so bots are added until the same address returns,
    // at most 12 times.
    for (int spawned = 0; spawned < 12 && next.Get() != visitor.Get(); ++spawned) {
        next = AddBot();
    }
    ASSERT_EQ(next.Get(), visitor.Get()) << "the pool hands the shell out again";
    ASSERT_TRUE(_game->WaitUntil([&] { return next->IsInOwnZone(); }));
    hostZone->Die();
    EXPECT_TRUE(next->IsInOwnZone());
    // A value of -1 means that no exit from the zone was recorded.
    EXPECT_EQ(next->ZoneExitTime(), -1.f);
}

TEST_F(TerritoryJourney, AReflectiveSkinsZoneMirrorsItsPlayer) {
    // The variants and the skin are both set before play starts, so the player's zone is created
    // with them in place.
    for (const char* variant : {"reflective-zones", "custom-collision"}) {
        ConfigureVariant(variant);
    }
    Boot(1);
    SkinController& skins = *ServiceController::Get<SkinController>();
    skins.SetCurrentSkin(skins.Where(&SkinModel::IsReflectiveZone).at(0));
    Match().Play();
    ASSERT_TRUE(_game->WaitUntil([] { return Roster().MainPlayer() && Local().IsStarted(); }));

    const auto& reflections = *ServiceController::Get<ZonesTexturesReworkController>();
    EXPECT_EQ(Local().PlayerZone()->ZoneRenderer()->Materials().back(), reflections.ReflectiveZoneStencilMaterial());
    Look("mirror");
}

/// A loop through a bot's zone, on either collision path.
class CaptureJourney : public CollisionPathJourney {};

// The loop's right side runs at x 2 and the bot stands at x 4, so it must keep the part beyond
// that side. The point (-1, 0) lies on the captured side and serves as the probe for who owns the
// ground.
TEST_P(CaptureJourney, ALoopThroughABotsZoneTakesWhatItEnclosesAndLeavesTheBotTheRest) {
    StartEmptyMatch({-20.f, 0.f});
    const Handle<Player> bot = SpawnBot({4.f, 0.f});
    bot->SetMovementEnabled(false, bot.Get());
    const Handle<Zone> botZone = bot->PlayerZone();
    const float botArea = botZone->MeshArea();
    Look("before");

    ASSERT_TRUE(DriveThrough({{-20.f, 7.f}, {2.f, 7.f}, {2.f, -7.f}, {-20.f, -7.f}, {-20.f, 0.f}}));
    ASSERT_TRUE(DriveThrough({{-4.f, 0.f}}));
    Local().SetMovementEnabled(false, &Match());
    _game->Wait(1.5f);
    Look("cut");
    EXPECT_FALSE(bot->IsDead()) << "it stands in the piece that it keeps";
    EXPECT_LT(botZone->MeshArea(), botArea - 1.f);
    EXPECT_GT(botZone->MeshArea(), 1.f);
    EXPECT_TRUE(PolygonContains(Local().OwnZone()->ZonePoints(), {-1.f, 0.f}));
    EXPECT_FALSE(PolygonContains(botZone->ZonePoints(), {-1.f, 0.f}));
    // The two outlines may share a border, so a sliver of overlap up to 0.05 is tolerated.
    EXPECT_LE(AreaOf(Local().OwnZone()->ZonePoints(), botZone->ZonePoints(), ClipType::Intersection), 0.05f);
    EXPECT_FLOAT_EQ(bot->ZonePercent(), Arena().GetPercent(botZone->MeshArea()));
}

INSTANTIATE_TEST_SUITE_P(, CaptureJourney, testing::Bool(), CollisionPathJourney::NameOf);

/// Each seed plays a country of its own, with either rule for crossing one's own trail and on either collision path.
class RandomCaptures : public TerritoryJourney, public testing::WithParamInterface<int> {
protected:
    static constexpr int Loops = 250;
    static constexpr int Bots = 6;

    // Checks the zone that closed the loop against its earlier outline, then every zone against
    // the rules that hold for all. A failed ASSERT leaves only this function, which is why the
    // caller wraps the call in ASSERT_NO_FATAL_FAILURE.
    static void CheckInvariants(Zone& zone, const Outline& before) {
        const Outline& after = zone.ZonePoints();
        // Perimeter times tolerance is the area of a thin band along the outline, so the allowed
        // error grows with the length of border where rounding can occur.
        const float slack = Perimeter(after) * Tolerance;
        ASSERT_LE(AreaOf(before, after, ClipType::Difference), slack) << "it shrank";
        ASSERT_LE(AreaOf(after, Arena().Points(), ClipType::Difference), slack) << "it left the arena";
        for (const Handle<Zone>& other : Zones()) {
            // The changed zone is skipped here, as it overlaps itself completely.
            ASSERT_TRUE(other == &zone || AreaOf(other->ZonePoints(), after, ClipType::Intersection) <= slack)
                << "it overlaps zone " << other->OwnerID();
            ASSERT_FALSE(ZoneUtils::IsSelfIntersecting(other->ZonePoints()))
                << "zone " << other->OwnerID() << " crosses itself";
            // The mesh may still be waiting to be rebuilt, so it is built now. Otherwise the share
            // would be compared with an outdated drawing.
            ASSERT_TRUE(other->ForceBuildPendingVisualMesh());
            const float drawnArea = MeshUtils::GetFlatMeshArea(*other->ZoneRenderer()->GetMesh());
            ASSERT_NEAR(other->OwnerPlayer()->ZonePercent(), Arena().GetPercent(drawnArea), 0.01f);
        }
    }
};

TEST_P(RandomCaptures, ZonesGrowStayInsideAndKeepApart) {
    const int seed = GetParam();
    // The remainders by 3 and 2 mix the two switches: seeds 0 to 3 already give all four
    // combinations. Doubled braces come out of the formatter as single ones, leaving plain JSON.
    Configure(fmt::format(R"({{"Corvel.Gameplay.AllowOwnTrailHit.AllowOwnTrailHitConfig": {{"IsEnabled": {}}},
                               "Corvel.CollisionSystem.CustomCollisionConfig": {{"IsEnabled": {}}}}})",
                          seed % 3 != 0, seed % 2 == 0));
    BootOn(CountryOutline(static_cast<std::size_t>(seed) * 17), seed);
    RandomStream random(static_cast<std::uint64_t>(seed));

    for (int loop = 0; loop < Loops; ++loop) {
        SCOPED_TRACE(loop);
        // Every tenth loop replaces bots that have died. Refilling stops at the wanted number or
        // when AddBot returns an empty handle for lack of room, so a crowded arena cannot hold the
        // test up.
        if (loop % 10 == 0) {
            while (Roster().PlayersLeft() < Bots && AddBot()) {
            }
        }
        const std::vector<Handle<Zone>> zones = Zones();
        Zone& zone = *zones.at(random.Range(0, static_cast<int>(zones.size())));
        // The kinds of loop take turns instead of being drawn at random, so each gets an equal
        // share of the turns to within one.
        const auto kind = static_cast<LoopKind>(loop % static_cast<int>(LoopKind::Count));
        Outline trail;
        // A walk may fail to find a usable trail and come back empty. After 50 failures the turn
        // is passed over without a check.
        for (int attempt = 0; attempt < 50 && trail.empty(); ++attempt) {
            trail = Walk(random, Arena().Points(), zone.ZonePoints(), kind);
        }
        if (!trail.empty()) {
            // A copy is needed, because closing the loop changes the zone's own points.
            const Outline before = zone.ZonePoints();
            CloseLoop(*zone.OwnerPlayer(), trail);
            ASSERT_NO_FATAL_FAILURE(CheckInvariants(zone, before));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Countries, RandomCaptures, testing::Range(0, 30));
// A needle of a loop that pierced a zone's edge, which the clipping library then left crossing itself.
INSTANTIATE_TEST_SUITE_P(Needles, RandomCaptures, testing::Values(58));

} // namespace
} // namespace Corvel
