/*
 * Rides the rail along the arena's edge and checks speed, sparks, sound, lean and lights from its
 * start to its end. Most tests begin in a square arena whose walls are known, reach a wall by
 * stick or keys, let fixed amounts of game time pass, and compare the rider with the pace expected
 * at that moment. Variants of the configuration are chosen before the match starts. The suite is
 * parameterized, so each test runs once for each of two collision paths.
 */
#include "engine/audio/Sounds.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "gameplay/arena/edge/EdgeSparks.h"
#include "gameplay/arena/edge/IceRailRide.h"
#include "gameplay/arena/edge/MapEdgeSparksVfxController.h"
#include "gameplay/arena/edge/lights/BorderLightsController.h"
#include "gameplay/arena/edge/lights/BorderTubeLightsView.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/Zone.h"
#include "journeys/MatchJourney.h"
#include "support/Shapes.h"

#include <array>

namespace Corvel {

namespace {

class EdgeJourney : public CollisionPathJourney {
protected:
    // These are looked up on each call, because a test may start several matches and the player is
    // not the same throughout.
    static MapEdgeSparksVfxController& Edge() { return *ServiceController::Get<MapEdgeSparksVfxController>(); }
    static bool IsRiding() { return Local().GetIceRailRide().IsRiding(); }
    static float Multiplier() { return Local().SpeedModel()->LinearMultiplier(); }

    /// A country's rail is smoothed, which would make that of a square bulge far beyond its walls.
    void StartInSquare(Vector2 position) {
        StartEmptyMatch(position);
        // Set before the level is generated, so that the square is built with it.
        Arena().ForceRoundArena = true;
        Arena().GenerateNewLevel(Shapes::Box(-ArenaHalfSide, -ArenaHalfSide, ArenaHalfSide, ArenaHalfSide));
    }

    /// Returns as the ride begins, up the right-hand wall.
    void StartRiding() {
        StartInSquare({34.f, -34.f});
        // 55 degrees points up and to the right: into the right-hand wall, but closer to along it
        // than against it, which is enough to start a ride.
        _game->Steer(55.f);
        ASSERT_TRUE(_game->WaitUntil(IsRiding, 2.f));
    }

    // Covers speed, sparks and sound together. The sparks go back to tier 1 and not to 0.
    static void ExpectNothingLeftOfTheRide() {
        EXPECT_FALSE(IsRiding());
        EXPECT_FLOAT_EQ(Multiplier(), 1.f);
        EXPECT_FALSE(Edge().Sparks().IsEmitting());
        EXPECT_EQ(Edge().Sparks().Tier(), 1);
        EXPECT_FALSE(Sounds::IsPlaying("EdgingLoop"));
    }
};

TEST_P(EdgeJourney, ARideGainsThreeTiersRoundACornerAndEndsInALaunch) {
    StartRiding();
    int tier = 1;
    // Each turn of the loop checks the middle of a second: 0.5, 1.5 and 2.5 seconds into the ride.
    // The sparks' tier is compared first and then raised for the next turn.
    for (const float multiplier : {1.2f, 1.65f, 2.25f}) {
        _game->Wait(0.5f);
        Look("tier" + std::to_string(tier));
        EXPECT_NEAR(Multiplier(), multiplier, 0.03f);
        EXPECT_TRUE(Edge().Sparks().IsEmitting());
        EXPECT_EQ(Edge().Sparks().Tier(), tier++);
        _game->Wait(0.5f);
    }
    // The stick still points at 55 degrees, so it is the rail that has taken the rider round the
    // corner and leftwards along the top wall.
    ASSERT_TRUE(_game->WaitUntil([] { return Local().Position2D().x < 25.f; }, 2.f));
    EXPECT_GT(Local().Position2D().y, ArenaHalfSide - 1.f);
    EXPECT_NEAR(Multiplier(), 2.6f, 0.001f);

    // 250 degrees is mostly down, away from the top wall. Leaving with a full charge lifts the
    // pace from 2.6 to 3, which then fades: about 2 after 0.8 seconds in all, and 1 by 1.4.
    _game->Steer(250.f);
    _game->Wait(0.25f);
    Look("launch");
    EXPECT_FLOAT_EQ(Multiplier(), 3.f);
    _game->Wait(0.55f);
    EXPECT_NEAR(Multiplier(), 2.f, 0.1f);
    _game->Wait(0.6f);
    ExpectNothingLeftOfTheRide();
}

TEST_P(EdgeJourney, OnKeysTheRailCarriesARiderRoundTheCornersAndANewPressIntoTheLandLeavesIt) {
    StartInSquare({34.f, 0.f});
    // No stick direction is given any more, so that the keys alone steer.
    _game->Steer(std::nullopt);
    Input::PostKey(Key::Right, true);
    ASSERT_TRUE(_game->WaitUntil([] { return Local().IsAtEdge(); }, 2.f));
    Input::PostKey(Key::Right, false);
    Input::PostKey(Key::Down, true);
    ASSERT_TRUE(_game->WaitUntil(IsRiding, 1.f)) << "down the right-hand wall";
    _game->Wait(0.2f);
    Input::PostKey(Key::Down, false);

    // Let go, the rail takes the rider round three corners, to the top wall.
    ASSERT_TRUE(_game->WaitUntil([] { return Local().Position2D().y > ArenaHalfSide - 2.f; }, 15.f));
    // The rider went down the right wall, along the bottom and up the left one. Ten units past the
    // last corner show that it is really on the top wall.
    ASSERT_TRUE(_game->WaitUntil([] { return Local().Position2D().x > -ArenaHalfSide + 10.f; }, 5.f));
    EXPECT_TRUE(IsRiding());
    Look("keys-top-wall");

    // Down is where the rider went when it last pressed a key: pressed again, it takes the rider into the land.
    _game->Press(Key::Down);
    _game->Wait(0.5f);
    Look("keys-left-the-wall");
    EXPECT_FALSE(IsRiding());
    EXPECT_LT(Local().Position2D().y, ArenaHalfSide - 4.f);
    EXPECT_LT(Local().CurrentVelocity().y, -10.f);

    // Held against the wall, a key brakes, and a key held along it rides.
    _game->Hold(Key::Up, 1.5f);
    EXPECT_FALSE(IsRiding());
    EXPECT_GT(Local().Position2D().y, ArenaHalfSide - 2.f);
    Input::PostKey(Key::Left, true);
    _game->Wait(0.6f);
    EXPECT_TRUE(IsRiding());
    EXPECT_LT(Local().CurrentVelocity().x, -10.f);
    // Down is pressed before Left is released, so there is no moment without a key. The rider
    // leaves because of the key into the land and not because it let go.
    Input::PostKey(Key::Down, true);
    Input::PostKey(Key::Left, false);
    _game->Wait(0.4f);
    EXPECT_FALSE(IsRiding()) << "a key held into the land leaves";
    Input::PostKey(Key::Down, false);
}

/// A wall of the square, and the keys that reach it, ride it and leave it for the land.
struct KeyWall {
    const char* name;
    // Lies on an axis through the arena's middle, so its direction from there also points out of
    // the wall. The test uses the opposite direction as inland.
    Vector2 start;
    Key toward;
    Key along;
    Key inland;
};

TEST_P(EdgeJourney, OnEveryWallAKeyTappedIntoTheLandBetweenTwoStepsLeavesIt) {
    // The keys along the walls go clockwise round the square: down on the right, left at the
    // bottom, up on the left, right at the top.
    static constexpr std::array Walls{KeyWall{"right", {34.f, 0.f}, Key::Right, Key::Down, Key::Left},
                                      KeyWall{"bottom", {0.f, -34.f}, Key::Down, Key::Left, Key::Up},
                                      KeyWall{"left", {-34.f, 0.f}, Key::Left, Key::Up, Key::Right},
                                      KeyWall{"top", {0.f, 34.f}, Key::Up, Key::Right, Key::Down}};
    for (const KeyWall& wall : Walls) {
        SCOPED_TRACE(wall.name);
        StartInSquare(wall.start);
        _game->Steer(std::nullopt);
        Input::PostKey(wall.toward, true);
        ASSERT_TRUE(_game->WaitUntil([] { return Local().IsAtEdge(); }, 2.f));
        Input::PostKey(wall.toward, false);
        Input::PostKey(wall.along, true);
        ASSERT_TRUE(_game->WaitUntil(IsRiding, 1.f));
        Input::PostKey(wall.along, false);
        _game->Wait(0.3f);
        // No key is held now, so the rail alone carries the rider when the tap comes.
        ASSERT_TRUE(IsRiding());

        // The window's frames come a little faster than the fixed steps, so that now and then one runs none. The window
        // takes a quick tap's press and release in one go, before such a frame.
        const Vector2 tappedAt = Local().Position2D();
        Input::PostKey(wall.inland, true);
        Input::PostKey(wall.inland, false);
        // Half a fixed step may pass without any fixed step running. The tap is already over by
        // then, and it must still be acted on when the next step comes.
        Engine::RunFrame(Time::FixedStep() / 2.f);
        _game->Wait(0.5f);
        Look(std::string("tapped-off-") + wall.name);
        EXPECT_FALSE(IsRiding());
        // The dot product measures only the way inland. For the right wall the start 34, 0 gives
        // the direction -1, 0, so the rider must have moved more than 4 to the left, however far
        // it slid along the wall.
        EXPECT_GT(Dot(Local().Position2D() - tappedAt, -Normalized(wall.start)), 4.f) << "the drop went into the land";
    }
}

TEST_P(EdgeJourney, BrakingAndReversingKeepTheChargeAndAnEarlyExitOnlyItsPace) {
    StartRiding();
    _game->Wait(0.4f);
    // Zero degrees pushes straight into the right-hand wall, which stops the ride and drops the
    // pace to 1, while the charge is kept.
    _game->Steer(0.f);
    _game->Wait(0.8f);
    EXPECT_FALSE(IsRiding());
    EXPECT_FLOAT_EQ(Multiplier(), 1.f);

    _game->Steer(290.f);
    _game->Wait(0.2f);
    // The charge goes on from the 0.4 seconds before the brake: with these 0.2 it stands at 0.6,
    // and at 0.4 a second that is 1.24. A fresh ride would have only 1.08.
    EXPECT_NEAR(Multiplier(), 1.24f, 0.02f);
    EXPECT_LT(Local().CurrentVelocity().y, -10.f);

    _game->Steer(180.f);
    _game->Wait(0.5f);
    // Leaving before the charge is full gives no launch to 3: the 0.24 gained just fades, and
    // about half is left after half a second.
    EXPECT_NEAR(Multiplier(), 1.12f, 0.02f);
}

TEST_P(EdgeJourney, AJumpADeathOrTheEndOfTheMatchLeavesNothingOfARide) {
    StartRiding();
    // Long enough to be in the second tier, so that there is something to clear away.
    _game->Wait(1.2f);
    Local().SetJumping(true);
    _game->Wait(0.1f);
    ExpectNothingLeftOfTheRide();

    Local().SetJumping(false);
    // The stick has not moved, so the rider takes the rail again after landing. The sparks must be
    // back in their second tier before the death, or the checks after it would prove little.
    ASSERT_TRUE(_game->WaitUntil([] { return Edge().Sparks().Tier() == 2; }, 2.f));
    EXPECT_TRUE(Sounds::IsPlaying("EdgingLoop"));
    Local().Die({.CountKill = false, .Reason = DeathReason::fire_tower});
    _game->Wait(0.1f);
    ExpectNothingLeftOfTheRide();
    EXPECT_FALSE(Local().Owner().Find("IceRailVfxAnchor"));

    // Starts a new match with a living player, for the third way in which a ride can end.
    StartRiding();
    _game->Wait(1.2f);
    Match().TerminateGameWithoutProgress();
    _game->Wait(0.1f);
    EXPECT_FALSE(Edge().Settings().IsIceRailsActive);
    EXPECT_FALSE(Edge().Sparks().IsEmitting());
    EXPECT_FALSE(Sounds::IsPlaying("EdgingLoop"));
}

TEST_P(EdgeJourney, WithoutTiersARideRampsUpLeansAndLosesItsChargeByTurningBack) {
    // The variant has to be chosen before the match starts.
    ConfigureVariant("untiered-edge");
    StartRiding();
    _game->Wait(3.2f);
    Look("ready");
    // Without tiers the pace climbs to 2, and the rider leans by 15 degrees.
    EXPECT_FLOAT_EQ(Multiplier(), 2.f);
    EXPECT_NEAR(Angle(Local().SkinContainer()->LocalRotation(), Quaternion()), 15.f, 0.1f);

    _game->Steer(290.f);
    _game->Wait(0.3f);
    // Turning back starts the charge anew, unlike the ride with tiers: a kept charge would still
    // be near 2 here.
    EXPECT_NEAR(Multiplier(), 1.1f, 0.02f);
    _game->Steer(180.f);
    _game->Wait(1.2f);
    ExpectNothingLeftOfTheRide();
    EXPECT_LT(Angle(Local().SkinContainer()->LocalRotation(), Quaternion()), 0.1f);
}

TEST_P(EdgeJourney, ABotsJumpLeavesTheRidersLeanAndAPauseLeavesTheRide) {
    ConfigureVariant("untiered-edge");
    StartInSquare({34.f, -34.f});
    const Handle<Player> bot = SpawnBot({-20.f, 0.f});
    _game->Steer(55.f);
    ASSERT_TRUE(_game->WaitUntil(IsRiding, 2.f));
    _game->Wait(3.2f);
    // The bot is far from the edge. Its jump must end no ride but its own, so the local rider
    // keeps its lean.
    bot->SetJumping(true);
    _game->Wait(0.1f);
    bot->SetJumping(false);
    EXPECT_TRUE(IsRiding());
    EXPECT_NEAR(Angle(Local().SkinContainer()->LocalRotation(), Quaternion()), 15.f, 0.1f);

    Match().PauseGame(/*pauseJoystick=*/true);
    // With the time scale at zero the wait below passes without moving the game. The scale is put
    // back before the match resumes, and the pace must still be the 2 from before.
    Time::SetScale(0.f);
    _game->Wait(1.f);
    Time::SetScale(1.f);
    Match().ResumeGame();
    _game->Wait(0.1f);
    EXPECT_TRUE(IsRiding());
    EXPECT_FLOAT_EQ(Multiplier(), 2.f);
    _game->Steer(180.f);
    ASSERT_TRUE(_game->WaitUntil([] { return Multiplier() == 1.f; }, 3.f));
    ExpectNothingLeftOfTheRide();
}

TEST_P(EdgeJourney, WithoutAutoAlignAPlayerSlidesAlongTheWallThatItPushes) {
    ConfigureVariant("sliding-edge");
    StartInSquare({34.f, -34.f});
    _game->Steer(45.f);
    ASSERT_TRUE(_game->WaitUntil([] { return Local().IsAtEdge(); }, 2.f));
    _game->Wait(1.5f);
    Look("slide");
    EXPECT_FALSE(IsRiding());
    // The wall holds the player sideways, but it still moves up along it at about 15, without a
    // ride.
    EXPECT_NEAR(Local().CurrentVelocity().y, 15.f, 0.5f);
}

TEST_P(EdgeJourney, ARiderFollowsARealCoastAndLightsItUntilItLeaves) {
    StartMatch();
    // Spawning is stopped before the bots are removed, so that no new ones take their place and
    // the rider has the coast to itself.
    Match().SetReadyToSpawnBots(false);
    Roster().KillBots(/*countAsKill=*/false);
    _game->Steer(300.f);
    ASSERT_TRUE(_game->WaitUntil([] { return Local().IsAtEdge(); }, 20.f));
    const Vector2 inland = Edge().ResolveInwardEdgeNormal(Local().Position2D());
    // 90 degrees from the inland direction would run parallel to the coast. The ten more lean the
    // rider out against the border, so that it stays on the rail as the coast bends.
    _game->Steer(Heading(inland) + 100.f);
    _game->Wait(1.5f);
    Look("coast");
    _game->Wait(1.2f);
    Look("coast-later");
    EXPECT_TRUE(IsRiding());
    EXPECT_TRUE(Arena().IsPointNearPlaygroundBorder(Local().Position2D(), 1.5f));

    const BorderTubeLightsView& tube = ServiceController::Get<BorderLightsController>()->View();
    // Counts the points of the tube that glow at all, however faintly.
    const auto litCount = [&] {
        int count = 0;
        for (int i = 0; i < std::ssize(tube.Points()); ++i) {
            count += tube.Strength(i) > 0.f;
        }
        return count;
    };
    EXPECT_GT(litCount(), 3);
    // The coast has turned since the ride began, so the way inland is asked of the ride again.
    // Once the player is off the border and stopped, no light may remain.
    _game->Steer(Heading(Local().GetIceRailRide().InwardNormal()));
    _game->Wait(0.3f);
    Local().SetMovementEnabled(false, &Match());
    _game->Wait(0.8f);
    EXPECT_EQ(litCount(), 0);
}

TEST_P(EdgeJourney, ALoopAlongTheWallLeavesNoSliverBesideIt) {
    StartInSquare({35.f, -20.f});
    _game->Steer(55.f);
    ASSERT_TRUE(_game->WaitUntil([] { return Local().Position2D().y > -3.f; }, 3.f));
    // After riding up the wall the player goes in to x = 28, down to y = -20 and back to the wall,
    // closing a loop round the ground beside it.
    ASSERT_TRUE(DriveThrough({{28.f, 0.f}, {28.f, -20.f}, {35.f, -20.f}}));
    _game->Wait(0.3f);
    Look("filled");
    // Tests points 0.06 inside the wall, from y = -10 to -4.25 in steps of a quarter. A strip left
    // unclaimed between the zone and the wall would miss them.
    for (float y = -10.f; y < -4.f; y += 0.25f) {
        EXPECT_TRUE(PolygonContains(Local().OwnZone()->ZonePoints(), {ArenaHalfSide - 0.06f, y})) << y;
    }
}

// False and true choose between the two collision paths, and NameOf gives each run its readable
// name.
INSTANTIATE_TEST_SUITE_P(Paths, EdgeJourney, testing::Bool(), CollisionPathJourney::NameOf);

} // namespace

} // namespace Corvel
