/*
 * Plays the arena mechanics in a running match and checks player, zones, camera, train and pads at
 * chosen moments. Many tests call Start, lay or take a pad, wait and compare, so their waits
 * depend on how long a flight or a dive lasts. Parameterised fixtures repeat a scenario for both
 * collision variants or for the three kinds of pad. The later tests apply plans directly or play
 * whole levels, to check placement, reloading and the tower settings that a plan takes over.
 */
#include "core/camera/MainCameraController.h"
#include "core/storage/VandorStorage.h"
#include "engine/haptics/HapticPlayer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "gameplay/arena/mechanics/GameplayMechanicsHUD.h"
#include "gameplay/arena/mechanics/plan/GameplayMechanicsJsonParser.h"
#include "gameplay/arena/train/IEnemyTrain.h"
#include "gameplay/arena/train/cars/EnemyTrainCar.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/match/spawning/SpawnManager.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/Zone.h"
#include "journeys/MechanicsJourney.h"
#include "meta/world/WorldDataModel.h"
#include "skins/view/SkinView.h"
#include "support/Shapes.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

float Multiplier(const Player& player) {
    return player.SpeedModel()->LinearMultiplier();
}

float CameraSize() {
    return ServiceController::Get<MainCameraController>()->GetCamera()->OrthographicSize();
}

SpawnManager& Items() {
    return *ServiceController::Get<SpawnManager>();
}

// Null handles in the list are skipped. A pad that has been taken no longer counts, which lets a
// test see that its pad was used.
auto Placed(std::string_view id) {
    return std::ranges::count_if(Items().SpawnedObjects(), [id](const auto& item) { return item && item->type == id; });
}

TEST_F(MechanicsJourney, SpeedPadsChainUpThreeTiersAndWearOff) {
    Start();
    // Each pair is a pad's y and the multiplier expected once it is passed. The fourth pad repeats
    // 5, which shows that the third tier is the last.
    const std::vector<std::pair<float, float>> row{{-15.f, 3.f}, {-5.f, 4.f}, {7.f, 5.f}, {19.f, 5.f}};
    std::vector<Handle<GameplayMechanicsPad>> pads;
    for (const auto& [y, multiplier] : row) {
        pads.push_back(Lay(Boost, {0.f, y}));
    }
    // These two stand seven units to either side of the lane at x = 0, so the drive up does not
    // touch them.
    Lay(Ramp, {-7.f, -15.f});
    Lay(Tunnel, {7.f, -15.f});
    _game->Wait(0.55f);
    Look("pads");
    for (const auto& [y, multiplier] : row) {
        // Three units past the pad its touch has been handled, and the next pad is still at least
        // seven units away. The multiplier read here therefore belongs to this pad alone: at y =
        // -12 it is 3, before the pad at -5 makes it 4.
        ASSERT_TRUE(_game->WaitUntil([y] { return Local().Position2D().y > y + 3.f; }, 2.f));
        EXPECT_FLOAT_EQ(Multiplier(Local()), multiplier) << y;
        Look(std::to_string(static_cast<int>(multiplier)));
    }
    // Standing still, the player meets no further pad while the boost runs out.
    Local().SetMovementEnabled(false, &Mechanics());
    _game->Wait(2.5f);
    ExpectAtRest(Local());
    EXPECT_TRUE(std::ranges::none_of(pads, [](const auto& pad) { return pad->Owner().ActiveSelf(); }));
    for (const Handle<GameplayMechanicsPad>& pad : pads) {
        // The pads are inactive by now, so a search without IncludeInactive could pass by finding
        // no particles to look at.
        for (const auto& particles : pad->Owner().GetAllInChildren<ParticleSystem>(Search::IncludeInactive)) {
            EXPECT_EQ(particles->ParticleCount(), 0) << "a pad back in its pool keeps " << particles->Owner().Name();
        }
    }

    // The player is still held, so the pad is laid right under him. A multiplier of 3 shows that
    // the chain starts over after it has worn off, instead of going on from 5.
    Lay(Boost, Local().Position2D());
    _game->Wait(0.15f);
    EXPECT_FLOAT_EQ(Multiplier(Local()), 3.f);
}

TEST_F(MechanicsJourney, ARampTakenAgainFromItsPoolShowsNothingOfItsLastTakeOff) {
    Start();
    // Counts the particles of a pad without those of its "Idle" node, which do not belong to the
    // take-off.
    const auto dustOf = [](const GameplayMechanicsPad& pad) {
        int count = 0;
        for (const auto& particles : pad.Owner().GetAllInChildren<ParticleSystem>(Search::IncludeInactive)) {
            count += particles->Owner().Name() == "Idle" ? 0 : particles->ParticleCount();
        }
        return count;
    };
    const Handle<GameplayMechanicsPad> ramp = Lay(Ramp, Ahead);
    ASSERT_TRUE(_game->WaitUntil([] { return Local().IsJumping(); }, 2.f));
    _game->Wait(0.1f);
    // Without this check the zero at the end would prove nothing, as it would also hold for a ramp
    // that never raised any dust.
    ASSERT_GT(dustOf(*ramp), 0) << "the take-off raises dust";
    // The ramp is given back by hand a tenth of a second into the take-off, while its dust is
    // still in the air.
    ramp->ReleaseInstance();
    const Handle<GameplayMechanicsPad> again = Lay(Ramp, {20.f, 20.f});
    ASSERT_EQ(again.Get(), ramp.Get()) << "the pool hands the same ramp out again";
    EXPECT_EQ(dustOf(*again), 0);
}

TEST_F(MechanicsJourney, TheArrowsOfAKindGoAtItsTenthUse) {
    Start();
    // With nine uses stored, the Take below is the tenth. Only the ramp's counter is set, so the
    // tunnel's arrow has to stay.
    VandorStorage::SetInt("GameplayMechanics.JumpingRampActivationCount", 9);
    // Both pads lie twenty units off the player's way. The ramp that he takes is another one, so
    // the arrow must go on every ramp laid and not just on the one used.
    const Handle<Node> rampArrow = Lay(Ramp, {20.f, 0.f})->Owner().Find("Arrow");
    const Handle<Node> tunnelArrow = Lay(Tunnel, {-20.f, 0.f})->Owner().Find("Arrow");
    EXPECT_TRUE(rampArrow->ActiveSelf());
    Take(Ramp);
    EXPECT_FALSE(rampArrow->ActiveSelf());
    EXPECT_TRUE(tunnelArrow->ActiveSelf());
}

TEST_F(MechanicsJourney, ARampClaimsItsFootAndFliesOverOtherPads) {
    Start(R"("showTrail": true)");
    const float cameraSize = CameraSize();
    const auto overflown = Lay(Boost, {4.f, -9.f});
    Take(Ramp);
    // The point lies 2.5 units beside the pad's middle, off the line that the player drove, so his
    // own trail alone does not explain it.
    EXPECT_TRUE(Owns(Ahead + Vector2(2.5f, 0.f)));
    _game->Wait(0.25f);
    Look("rising");
    _game->Steer(30.f);
    _game->Wait(0.55f);
    Look("top");
    // The check comes 0.8 seconds into the flight, when the model is at its full height.
    EXPECT_FLOAT_EQ(Height(), Mechanics().Data().JumpingRamp.JumpHeight);
    EXPECT_FLOAT_EQ(Multiplier(Local()), 1.35f);
    EXPECT_GT(CameraSize(), cameraSize * 1.2f);
    // A trail hit must not end the flight: the checks below still expect a normal landing.
    Local().Die({.Reason = DeathReason::hit_trail});

    // The flight lasts 1.4 seconds, and the two waits above have used 0.25 + 0.55 = 0.8 of them.
    EXPECT_NEAR(WaitForArrival(), 1.4f - 0.8f, 0.05f);
    EXPECT_FALSE(Owns(Local().Position2D())) << "a landing that kills nobody claims nothing";
    _game->Wait(0.12f);
    Look("landed");
    _game->Wait(1.f);
    ExpectAtRest(Local());
    EXPECT_NEAR(CameraSize(), cameraSize, 0.01f);
    // The boost pad that was flown over is still there, so it was not taken from the air.
    EXPECT_EQ(Placed(Boost), 1);
}

TEST_F(MechanicsJourney, AnAnticipationHoldsThePlayerOnTheMiddleOfTheRamp) {
    // The hold of 0.4 seconds comes on top of the flight of 1.4. After the wait of 0.3 seconds
    // below, 1.8 - 0.3 = 1.5 seconds are left until the landing.
    Start({}, [](GameplayMechanicsData& data) { data.JumpingRamp.AnticipationJump = {0.4f, 2.f, Ease::InQuad}; });
    Take(Ramp);
    _game->Wait(0.3f);
    EXPECT_LT(Distance(Local().Position2D(), Ahead), 0.05f);
    EXPECT_NEAR(WaitForArrival(), 1.5f, 0.05f);
    // The hold must not swallow the jump: the player still comes down well past the ramp at y =
    // -15.
    EXPECT_GT(Local().Position2D().y, 0.f);
}

TEST_F(MechanicsJourney, ALoopFlownOverTheOwnZoneIsCapturedOnLanding) {
    // The longer hang keeps the player in the air for the whole loop. With the usual flight he
    // would land on the way, and the loop would not be closed from above.
    Start({}, [](GameplayMechanicsData& data) { data.JumpingRamp.HangDurationSeconds = 2.5f; });
    Take(Ramp);
    // The route goes round (6, -18) and ends at the height of the home zone.
    ASSERT_TRUE(DriveThrough({{0.f, -10.f}, {10.f, -10.f}, {10.f, -25.f}, {-8.f, -25.f}}));
    ASSERT_TRUE(Local().IsJumping());
    // Checked twice, before and after the landing, because closing the loop in the air must not
    // capture it yet.
    EXPECT_FALSE(Owns({6.f, -18.f}));
    WaitForArrival();
    EXPECT_TRUE(Owns({6.f, -18.f}));
    EXPECT_FALSE(Local().Points().empty()) << "the trail laid since then stays open";
}

TEST_F(MechanicsJourney, ATunnelHidesThePlayerForThreeSecondsAndAssistClaimsItsExit) {
    Start(R"("exit": "Assist", "showTrail": true)");
    const float cameraSize = CameraSize();
    Take(Tunnel);
    _game->Wait(0.2f);
    Look("dive");
    // Early in the dive the player is still held at the pad; he moves on only afterwards.
    EXPECT_LT(Distance(Local().Position2D(), Ahead), 0.1f);
    _game->Wait(1.3f);
    Look("underground");
    // Underground the whole skin is switched off, not just the model inside it.
    EXPECT_FALSE(Local().GetSkinView()->Owner().ActiveSelf());
    EXPECT_TRUE(Local().PassesThroughOpponentShields());
    EXPECT_NEAR(CameraSize(), cameraSize * 0.8f, 0.01f);
    _game->Wait(1.95f);
    Look("emerge");
    // The exit is claimed before the player is back: both points are his while he still counts as
    // jumping.
    EXPECT_TRUE(Owns({0.f, 0.f}));
    EXPECT_TRUE(Owns({2.5f, 15.f}));
    // The way through takes 3.6 seconds, and the waits above add up to 0.2 + 1.3 + 1.95 = 3.45.
    EXPECT_NEAR(WaitForArrival(), 3.6f - 3.45f, 0.06f);
    _game->Wait(0.3f);
    ExpectAtRest(Local());
}

TEST_F(MechanicsJourney, PickupsOverheadAreCollectedOnlyWhenTheTunnelMeetsEverything) {
    for (const TunnelCollisionMode mode : {TunnelCollisionMode::None, TunnelCollisionMode::Everything}) {
        // Each mode gets a match of its own, with the mode set before the plan is applied.
        Start({}, [mode](GameplayMechanicsData& data) { data.Tunnel.Collision = mode; });
        int touches = 0;
        // The node is never moved, so the test counts on its default place being on the player's
        // way.
        auto& pickup = Node::Create("Pickup").Add<CircleCollider>();
        pickup.SetTrigger(true);
        pickup.TriggerEntered.Subscribe(
            [&](const Handle<Collider>& other) { touches += other->Owner().Tag() == "Player"; });
        Take(Tunnel);
        WaitForArrival();
        // Exactly one touch is expected, so a pickup entered twice in one passage fails as well.
        EXPECT_EQ(touches, mode == TunnelCollisionMode::Everything ? 1 : 0);
    }
}

TEST_F(MechanicsJourney, TheTrainFliesAfterItsOwnerAndHidesWhileItIsUnderground) {
    // The ramp and the tunnel share one body. The checks compare with `id == Ramp`, so the
    // tunnel's run expects the opposite: a hidden car that is not in the air.
    for (const std::string_view id : {Ramp, Tunnel}) {
        Start(R"("showTrail": true)");
        Local().Train()->AddEnemy(Local().CreateEnemyTrainData());
        const Handle<Node> car = Local().Train()->NewestCar()->Owner();
        Take(id);
        _game->Steer(40.f);
        _game->Wait(0.9f);
        Look(id);
        EXPECT_EQ(car->ActiveSelf(), id == Ramp);
        // Up is negative z, so below -5 means more than five units above the ground.
        EXPECT_EQ(car->Position().z < -5.f, id == Ramp);
        WaitForArrival();
        // The car follows behind its owner and comes down after him, so it gets another 0.8
        // seconds.
        _game->Wait(0.8f);
        EXPECT_TRUE(car->ActiveSelf());
        EXPECT_NEAR(car->Position().z, 0.f, 1.f);
    }
}

TEST_F(MechanicsJourney, AZoneWipedOnTheWayIsRebuiltWhereThePlayerArrives) {
    Start();
    Take(Ramp);
    // Marked in mid-flight, so the zone has to be rebuilt where he lands. Home is then no longer
    // his.
    Local().MarkLandingZoneReset();
    WaitForArrival();
    EXPECT_TRUE(Owns(Local().Position2D()));
    EXPECT_FALSE(Owns(Home));
}

// A rival that took the whole zone while its owner flew leaves him landing in the middle of the rival's: he is given a
// zone there that reaches out of the rival's, so that he is not walled in.
TEST_F(MechanicsJourney, AZoneWipedOnTheWayIntoARivalsIsRebuiltWithAWayOut) {
    Start();
    const Handle<Player> rival = SpawnBot({30.f, 40.f});
    // The rival's land lies over all the ground ahead of the ramp.
    rival->PlayerZone()->GenerateZoneMesh(Shapes::Box(-40.f, -8.f, 40.f, 50.f), false);
    Take(Ramp);
    Local().MarkLandingZoneReset();
    WaitForArrival();
    _game->Wait(0.2f);
    const Vector2 landed = Local().Position2D();
    // Makes sure that the landing is inside the box, whose lower edge is y = -8. Short of it, the
    // checks below would not test a rival's land at all.
    ASSERT_GT(landed.y, -8.f) << "the ramp landed short of the rival's land";
    EXPECT_FALSE(Local().IsDead());
    EXPECT_TRUE(Owns(landed));
    EXPECT_FALSE(rival->PlayerZone()->ContainsPointRaw(landed));
    const auto zone = Local().PlayerZone()->ZonePoints();
    // A single point below the lower edge or beyond either side is enough for a way out.
    EXPECT_TRUE(std::ranges::any_of(zone, [](Vector2 point) { return point.y < -8.f || std::abs(point.x) > 40.f; }))
        << "the landing zone lies wholly inside the rival's";
    Look("landed-in-a-rivals-zone");
}

TEST_F(MechanicsJourney, ABotUsesPadsUnheardAndItsShellComesBackClean) {
    Start();
    const Handle<Player> bot = SpawnBot({20.f, 0.f});
    // The local player stands still, so a change of the camera could only come from the bot.
    Local().SetMovementEnabled(false, &Mechanics());
    const float cameraSize = CameraSize();
    Lay(Tunnel, {12.f, 0.f});
    ASSERT_TRUE(_game->WaitUntil([bot] { return bot->PassesThroughOpponentShields(); }, 2.f));
    // Compared exactly: a bot's dive must not move the local camera even a little, nor add to the
    // stored count of uses.
    EXPECT_EQ(CameraSize(), cameraSize);
    EXPECT_EQ(VandorStorage::GetInt("GameplayMechanics.TunnelActivationCount"), 0);
    // Death underground cuts the dive off before its normal end, so what it put on the bot has to
    // be removed by another path. Both the next bot and the dead one are checked for leftovers.
    bot->KillPlayer(/*fromVictory=*/false);
    _game->Wait(0.1f);
    const Handle<Player> next = SpawnBot({20.f, 20.f});
    _game->Wait(0.6f);
    ExpectAtRest(*next);
    EXPECT_FALSE(bot->IsJumping());
    EXPECT_FALSE(bot->Owner().Find("TunnelMound"));
}

/// With the engine's colliders, and with the game's own collision world.
class ArrivalJourney : public MechanicsJourney, public testing::WithParamInterface<bool> {
protected:
    // Chosen in the constructor, so that the variant is set before a test calls Start.
    ArrivalJourney() {
        if (GetParam()) {
            ConfigureVariant("custom-collision");
        }
    }

    /// A bot that stands left of the player's way, with its trail across it.
    Handle<Player> LayTrailAcross() {
        const Handle<Player> bot = SpawnBot({12.f, 0.f});
        Local().SetMovementEnabled(false, &Mechanics());
        // The bot drives left from x = 12 past x = -10 and so draws its trail over the player's
        // lane at x = 0. The local player is held meanwhile, or he would be gone before the trail
        // lies there.
        _game->WaitUntil([bot] { return bot->Position2D().x < -10.f; }, 5.f);
        bot->SetMovementEnabled(false, &Mechanics());
        Local().SetMovementEnabled(true, &Mechanics());
        return bot;
    }
};

TEST_P(ArrivalJourney, ALandingKillsInSkillModeOnlyAndClaimsGroundInBoth) {
    for (const bool isSkill : {true, false}) {
        Start(isSkill ? R"("exit": "Skill")" : R"("exit": "Assist")",
              [](GameplayMechanicsData& data) { data.JumpingRamp.LandKillRadius = 5.f; });
        const Handle<Player> bot = LayTrailAcross();
        DeathReason reason = DeathReason::none;
        bot->Died.Subscribe([&](const Handle<Player>& victim, const auto&) { reason = victim->GetDeathReason(); });
        Take(Ramp);
        // Just before the landing, as the flight takes 1.4 seconds: the bot must have lived
        // through the whole passage over its trail.
        _game->Wait(1.35f);
        EXPECT_FALSE(bot->IsDead()) << "flying over a trail does not cut it";
        WaitForArrival();
        // In Assist the bot survives and the reason stays `none`, so one comparison covers both
        // modes: it has to be true for Skill and false for Assist.
        EXPECT_EQ(reason == DeathReason::jumping_ramp, isSkill);
        EXPECT_TRUE(Owns(Local().Position2D() + Vector2(0.f, 4.f)));
    }
}

TEST_P(ArrivalJourney, ATrailOverheadBringsThePlayerUpAndKillsItsOwner) {
    Start();
    const Handle<Player> bot = LayTrailAcross();
    DeathReason reason = DeathReason::none;
    bot->Died.Subscribe([&](const Handle<Player>& victim, const auto&) { reason = victim->GetDeathReason(); });
    Take(Tunnel);
    // An undisturbed tunnel takes 3.6 seconds, so an arrival within 2.2 shows that the trail cut
    // it short.
    EXPECT_LT(WaitForArrival(), 2.2f);
    EXPECT_EQ(reason, DeathReason::tunnel);
    EXPECT_EQ(Local().KillCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Mechanics, ArrivalJourney, testing::Bool(), CollisionPathJourney::NameOf);

/// Something happens 0.4 seconds after the player has taken a pad of this kind.
class InterruptedMechanicJourney : public MechanicsJourney, public testing::WithParamInterface<std::string_view> {
protected:
    // Leaves each test with the mechanic running. Take cannot be used here, since it waits for a
    // jump and a speed pad causes none; the pad's disappearance from the spawned objects tells for
    // all three kinds that it was taken.
    void SetUp() override {
        Configure(R"({"Corvel.TutorialBots.TutorialBotsConfig": {"IsEnabled": false}})");
        Start();
        // Read before the pad is laid, while no mechanic has touched the camera.
        _cameraSize = CameraSize();
        Lay(GetParam(), Ahead);
        ASSERT_TRUE(_game->WaitUntil([] { return Placed(GetParam()) == 0; }, 2.f));
        _game->Wait(0.4f);
    }

    // Run after the interruption has passed: nothing of the mechanic may remain, and the player
    // must be free to move.
    void ExpectPlayingOn() {
        ExpectAtRest(Local());
        EXPECT_FALSE(Local().IsFrozen());
        EXPECT_NEAR(CameraSize(), _cameraSize, 0.01f);
        // The vibration may take a moment to fade, so it is waited for. A default Vibration stands
        // for no output.
        EXPECT_TRUE(_game->WaitUntil([] { return HapticPlayer::Output() == Vibration(); }, 1.f));
    }

    float _cameraSize = 0.f;
};

TEST_P(InterruptedMechanicJourney, ByDeathAndRevival) {
    Local().Die({.CountKill = false, .Reason = DeathReason::time_out});
    ASSERT_TRUE(Local().IsDead());
    _game->Wait(0.5f);
    Local().Respawn();
    // Long enough for leftovers of the mechanic to show, if it went on after the revival.
    _game->Wait(1.8f);
    ExpectPlayingOn();
}

TEST_P(InterruptedMechanicJourney, ByAPause) {
    // A speed pad does not make the player jump, while a ramp or a tunnel does, so the state is
    // compared and not expected to be true.
    const bool wasJumping = Local().IsJumping();
    Match().PauseGame(/*pauseJoystick=*/true);
    Time::SetScale(0.f);
    // With the scale at 0 nothing may advance. A ramp's flight has only one second left here and
    // would be over if its clock still ran.
    _game->Wait(2.f);
    EXPECT_EQ(Local().IsJumping(), wasJumping);
    // A pause that lets the clock run only holds the player in its place.
    Time::SetScale(1.f);
    // The match is still paused, so the flight or dive has to end in place before the game
    // resumes. With a speed pad this returns at once.
    WaitForArrival();
    Match().ResumeGame();
    _game->Wait(1.2f);
    ExpectPlayingOn();
}

TEST_P(InterruptedMechanicJourney, ByTheLossOfThePlan) {
    Mechanics().ApplyResolvedConfig(std::nullopt);
    _game->Wait(1.2f);
    ExpectPlayingOn();
    // The controller keeps its effects as children, and none of them may outlive the plan.
    EXPECT_EQ(Mechanics().Owner().ChildCount(), 0);
}

TEST_P(InterruptedMechanicJourney, ByAVictory) {
    // Held in a handle, so that the checks after the win look at the same player.
    const Handle<Player> player = Local();
    // A second pad that nobody takes, to see that waiting pads go with the match too.
    const auto waiting = Lay(GetParam(), {20.f, 20.f});
    player->DebugFillLevelCompletely();
    _game->Wait(0.2f);
    ExpectAtRest(*player);
    ASSERT_TRUE(_game->WaitUntil([] { return !Match().IsInGame(); }));
    // Passes when the pad is destroyed as well as when it is only switched off.
    EXPECT_FALSE(waiting && waiting->Owner().ActiveSelf());
}

TEST_P(InterruptedMechanicJourney, ByLeavingTheMatch) {
    Match().TerminateGameWithoutProgress();
    _game->Wait(0.2f);
    Match().Play();
    // Leaving and playing again brings a new start, so the local player is asked for only once he
    // exists and has started.
    ASSERT_TRUE(_game->WaitUntil([] { return Roster().MainPlayer() && Local().IsStarted(); }));
    _game->Wait(1.f);
    ExpectAtRest(Local());
    EXPECT_NEAR(CameraSize(), _cameraSize, 0.01f);
}

// The ids are spelled out because Boost, Ramp and Tunnel are protected in the fixture. Each id
// becomes part of a test name, where GoogleTest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Mechanics, InterruptedMechanicJourney,
                         testing::Values(GameplayMechanicsController::SpeedBoostSpawneeId,
                                         GameplayMechanicsController::JumpingRampSpawneeId,
                                         GameplayMechanicsController::TunnelSpawneeId),
                         [](const auto& info) { return std::string(info.param); });

// The body ends half a second into the dive, so the match is torn down with the tunnel still in
// progress.
TEST_F(MechanicsJourney, TheGameMayCloseInMidTunnel) {
    Start();
    Take(Tunnel);
    _game->Wait(0.5f);
}

TEST_F(MechanicsJourney, APlanPlacesItsPadsAndOnlyADifferentOneReplacesThem) {
    StartMatch();
    // A count of 2.5 places two tunnels.
    constexpr std::string_view Plan = R"({"tunnel": {"enabled": true, "count": 2.5, "minDistance": 5}})";
    Apply(Plan);
    ASSERT_TRUE(_game->WaitUntil([] { return Placed(Tunnel) == 2; }, 3.f));
    const auto placed = Items().SpawnedObjects();
    // The same plan again must leave the very same objects in place, not equal ones spawned anew.
    Apply(Plan);
    EXPECT_EQ(Items().SpawnedObjects(), placed);

    // Applied without waiting, so that the next plan arrives while this one is still loading.
    // Apply would wait until the ramp was active, and nothing would be overtaken.
    Mechanics().ApplyResolvedConfig(GameplayMechanicsJsonParser::Parse(R"({"jumpingRamp": {"enabled": true}})"));
    Apply(R"({"speedBoost": {"enabled": true, "count": 1e9}})");
    _game->Wait(0.3f);
    EXPECT_EQ(Placed(Tunnel), 0);
    EXPECT_FALSE(Items().FindSpawnee(Ramp)) << "its load was overtaken";
    // The count of 1e9 is cut down to MaxCount.
    EXPECT_EQ(Items().FindSpawnee(Boost)->CountPerLevel, GameplayMechanicsResolvedBlock::MaxCount);
}

/// The shipped game, among its bots, from this level on.
class LevelMechanicsJourney : public MechanicsJourney {
protected:
    // The level follows from the countries conquered: level 4 is reached with 3 of them. The
    // player is held as soon as he has started, so that he neither takes a pad nor drives into a
    // trail before the pads are counted.
    void PlayLevel(int level) {
        Configure(R"({"Corvel.TutorialBots.TutorialBotsConfig": {"IsEnabled": false}})");
        Boot(1);
        WorldDataModel::Instance().SetTotalCountriesConqueredCount(level - 1);
        _game->Wait(1.f);
        Match().Play();
        ASSERT_TRUE(_game->WaitUntil([] { return Roster().MainPlayer() && Local().IsStarted(); }));
        Local().SetMovementEnabled(false, &Mechanics());
        _game->Wait(2.f);
    }
};

TEST_F(LevelMechanicsJourney, TheFirstLevelsBringPadsThenRampsThenTunnels) {
    for (const int level : {1, 2, 4, 6}) {
        PlayLevel(level);
        // A level's kinds are placed where the bots leave room, which may take a moment more.
        _game->WaitUntil([&] { return Placed(Boost) > 0 == level >= 2 && Placed(Ramp) > 0 == level >= 4; }, 5.f);
        EXPECT_EQ(Placed(Boost) > 0, level >= 2) << level;
        EXPECT_EQ(Placed(Ramp) > 0, level >= 4) << level;
        EXPECT_EQ(Placed(Tunnel) > 0, level >= 6) << level;
        EXPECT_EQ(GameplayMechanicsHUD::Describe().ends_with("Tunnel:   locked"), level < 6);
    }
    GameplayMechanicsHUD::Build(Node::Create("Panel"));
    _game->Wait(0.1f);
    Look("panel");
}

TEST_F(LevelMechanicsJourney, TheAssistedVariantClaimsEveryArrival) {
    // Has to come before PlayLevel, which boots the game.
    ConfigureVariant("assisted-mechanics");
    PlayLevel(3);
    EXPECT_TRUE(GameplayMechanicsController::HasPumpOverride());
    Local().SetMovementEnabled(true, &Mechanics());
    // Steers towards the middle of the arena, so that the flight has ground ahead of it.
    _game->Steer(Heading(-Local().Position2D()));
    Lay(Ramp, Local().Position2D());
    // Gives the pad time to start the jump. Without it WaitForArrival could return at once, with
    // the player still on the ground.
    _game->Wait(0.1f);
    EXPECT_GT(WaitForArrival(), 1.f);
    EXPECT_TRUE(Owns(Local().Position2D()));
}

TEST_F(MechanicsJourney, APlanThatFailedToLoadIsTriedAgain) {
    Boot(1);
    constexpr std::string_view Plan = R"({"tunnel": {"enabled": true}})";
    AssetReference& pad = Mechanics().Data().Tunnel.PadPrefab;
    // `pad` refers to the controller's own data, so the exchange makes the next load use a prefab
    // that yields no working pad, and keeps the right one for later.
    const AssetReference right = std::exchange(pad, "Mechanics/TunnelTrail");
    // Apply would fail here, since it expects the mechanics to become active.
    Mechanics().ApplyResolvedConfig(GameplayMechanicsJsonParser::Parse(Plan));
    _game->Wait(0.3f);
    EXPECT_FALSE(Mechanics().HasActiveMechanics());
    pad = right;
    // The text of the plan is unchanged. An unchanged plan that is in force is left alone, but one
    // that failed has to be loaded again.
    Apply(Plan);
}

TEST_F(MechanicsJourney, APumpBlockTakesOverTheTowersUntilThePlanGoes) {
    Boot(1);
    const Ref<Spawnee> towers = Items().FindSpawnee(SpawnManager::PumpTowerId);
    // Kept to check at the end that the towers get their own number back.
    const float ownCount = towers->CountPerLevel;
    Mechanics().ApplyResolvedConfig(
        GameplayMechanicsJsonParser::Parse(R"({"pump": {"enabled": true, "count": 7, "combo": {}}})"));
    EXPECT_EQ(towers->CountPerLevel, 7.f);
    EXPECT_TRUE(towers->ComboPlanner);
    // A pump block without a count stops the towers from spawning, although it is enabled.
    Mechanics().ApplyResolvedConfig(GameplayMechanicsJsonParser::Parse(R"({"pump": {"enabled": true}})"));
    EXPECT_FALSE(towers->CanSpawn);
    // Without a plan all that the block changed is undone: spawning, number and placement.
    Mechanics().ApplyResolvedConfig(std::nullopt);
    EXPECT_TRUE(towers->CanSpawn);
    EXPECT_EQ(towers->CountPerLevel, ownCount);
    EXPECT_FALSE(towers->UsesGameplayMechanicsPlacement());
}

} // namespace

} // namespace Corvel
