/*
 * Plays short staged matches and checks the rules of ground, trails, death, respawn and teams. A
 * test calls Start to reach a running match, lays out ground with Settle or SetZone, moves players
 * with Drive or Send, and then reads components, areas and the events gathered so far. The match
 * and the frame pointer into it are shared by these helpers, so Start has to come before them,
 * unless a test builds the match itself. Some tests skip the play and raise a signal, create a
 * request or update one system directly, to reach a state that is hard to drive into.
 */
#include "online/simulation/bots/planner/PlanPicture.h"
#include "online/simulation/bots/planner/SetPathTargetsToExpandTeamZone.h"
#include "online/simulation/geometry/LockstepClipper.h"
#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/Commands.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/spawn/RespawnSearch.h"
#include "online/simulation/support/SimulationTest.h"
#include "online/simulation/teams/TeamReviveCollectibleSystem.h"
#include "online/simulation/teams/TeamTrailSystems.h"
#include "online/simulation/teams/TeamUtils.h"
#include "online/simulation/trails/TrailsUtils.h"
#include "online/simulation/zones/ZoneCommit.h"

namespace Corvel::Simulation {
namespace {

using namespace EntityHelpers;
using enum MultiplayerGameMode;

/// Humans who stand still until they are driven. In a team battle the even slots are team 0.
class Rules : public SimulationTest {
protected:
    // Brings a match to the moment its clock runs, with all players standing still. The config is
    // adjusted before the match is built from it, so changes made by the callback count from the
    // first tick. It may be called again in one test and then replaces the earlier match.
    void Start(
        int humans, MultiplayerGameMode mode = PaintBrawl,
        const std::function<void(RuntimeConfig&)>& adjust = [](auto&) {}, std::string arena = "circle_128") {
        SampleMatch sample({.Mode = mode, .Humans = humans, .Bots = 0, .Arena = std::move(arena), .ArenaSize = 60});
        sample.Settings().CountdownSeconds = 0;
        adjust(sample.Config);
        match.emplace(sample);
        // The pointer leads into the match held by the optional. Building another match destroys
        // the old one, so it has to be taken anew each time.
        frame = &match->State;
        match->Step();
        // The players are in motion after the first step. Left so, they would ride off before a
        // test has placed them.
        for (const Entity player : frame->Filter<IsMoving>()) {
            frame->Remove<IsMoving>(player);
        }
        // The clock starts some time after the players are released, even with no countdown, so
        // this waits for the timer instead of counting steps.
        while (!frame->ExistsAny<MatchTimer>()) {
            match->Step();
        }
    }

    // Entities are looked up at each call, so these helpers stay right after Start has built
    // another match.
    Entity Player(int slot) const { return TryGetEntities(*frame, {slot})->Player; }
    bool IsDead(int slot) const { return frame->Has<RespawnState>(Player(slot)); }
    // The area belongs to the zone, not the player: teammates on a fused zone both read the whole
    // of it.
    float AreaOf(int slot) const { return frame->Get<ZoneArea>(ZoneOf(*frame, Player(slot))).Value.AsFloat(); }

    // This is the game's own way of changing a zone, with the player as capturer. Rival zones are
    // cut and players can die within the call, before any step. It returns false when the outline
    // is refused.
    bool SetZone(int slot, const PointList& outline) const {
        return ZoneUtils::SetZonePointsAndArea(
            *frame, ZoneOf(*frame, Player(slot)),
            {.Outline = LockstepClipper::FixedVector2ToPoints64(outline), .Capturer = Player(slot)});
    }

    /// Gives the player this zone, and puts it in the middle.
    void Settle(int slot, const PointList& outline) const {
        // The player is moved before the zone changes, because the change looks at where players
        // stand to decide which piece is kept and who dies.
        frame->Get<Transform2D>(Player(slot)).Position = ZoneUtils::CalculatePolygonBounds(outline).Center();
        SetZone(slot, outline);
    }

    /// Drives straight to each point in turn, for as long as the player lives.
    void Drive(int slot, const PointList& route) {
        const Entity player = Player(slot);
        for (const FixedVector2 point : route) {
            // The target counts as reached within 0.2, since a tick covers a whole step and would
            // seldom land on the point.
            while (!IsDead(slot) && Distance(PositionOf(*frame, player), point) > 0.2_fx) {
                // In a finished match nobody moves, and the loop would never end. The ASSERT
                // leaves only this helper; the test itself goes on.
                ASSERT_FALSE(frame->IsMatchFinished()) << "never got there";
                // The heading is aimed anew before each step, so overshooting one point does not
                // bend the way to the next.
                frame->Get<Transform2D>(player).Rotation = (point - PositionOf(*frame, player)).Angle();
                frame->Set<IsMoving>(player);
                match->Step();
            }
        }
        // Without this the player would ride on during later steps meant for someone else.
        frame->Remove<IsMoving>(player);
    }

    // The command goes out as slot 0's and takes effect in the one step made here, so each call
    // costs a tick.
    void Send(const MatchCommand& command) {
        match->Next.Messages.push_back({{0}, Lockstep::SlotMessageKind::Command, EncodeCommand(command)});
        match->Step();
    }

    std::optional<SteppedMatch> match;
    Frame* frame = nullptr;
};

TEST_F(Rules, TheDirectionCodeWrapsAndRefusesWhatIsOutOfRange) {
    // Codes count tenths of a degree from 1 to 3600. -90 wraps to 270 and gives 2700 + 1 = 2701;
    // 359.99 must stay at 3600 and not round up to 3601, which is no direction.
    for (const auto [degrees, code] : {std::pair<Fixed, int>{0, 1}, {360, 1}, {-90, 2701}, {359.99_fx, 3600}}) {
        Input input;
        input.SetDegrees(degrees);
        EXPECT_EQ(input.EncodedDirection, code);
    }
    EXPECT_EQ(Input{1}.GetDirection(), Input::ForwardDirection);
    EXPECT_FALSE(Input{3601}.HasInput());
}

TEST_F(Rules, TheCountdownAnnouncesEachSecondAndReleasesThePlayersAtZero) {
    // Start skips the countdown, so this test runs a match of its own.
    SteppedMatch bots{SampleMatch({})};
    bots.Step(270);
    EXPECT_FALSE(bots.State.ExistsAny<ActiveState>());
    // Step 271 ends the spawn state for all players at once. The clock follows later, at step 271
    // + 58 + 1 = 330.
    bots.Step();
    EXPECT_FALSE(bots.State.ExistsAny<SpawnState>());
    EXPECT_EQ(bots.Events<EventCountdownTick>().size(), 6u);
    bots.Step(58);
    EXPECT_FALSE(bots.State.ExistsAny<MatchTimer>());
    bots.Step();
    EXPECT_TRUE(bots.State.ExistsAny<MatchTimer>());
}

TEST_F(Rules, APauseStopsTheClockButCannotRestartAFinishedMatch) {
    Start(1, PaintBrawl, [](RuntimeConfig& config) { config.MatchTimeSeconds = 1; });
    Send(PauseMatchCommand{});
    Send(PauseMatchCommand{});
    // The match lasts one second, so 100 ticks would have ended it had the clock run on.
    match->Step(100);
    EXPECT_FALSE(frame->IsMatchFinished());
    Send(ResumeMatchCommand{});
    match->RunToEnd();

    const FixedVector2 position = PositionOf(*frame, Player(0));
    // The player is set moving so that a match brought back to life would show in its position.
    frame->Set<IsMoving>(Player(0));
    Send(PauseMatchCommand{});
    Send(ResumeMatchCommand{});
    EXPECT_EQ(PositionOf(*frame, Player(0)), position);
    // One event in all: neither the second pause in a row nor the one after the end is announced.
    EXPECT_EQ(match->Events<EventOnMatchPaused>().size(), 1u);
}

TEST_F(Rules, CheatsAreObeyedOnlyInADebugMatch) {
    // Both rounds send the same commands; only the debug flag differs, so it alone must explain
    // the results.
    for (const bool isDebug : {false, true}) {
        Start(1, PaintBrawl, [&](RuntimeConfig& config) { config.IsDebugMatch = isDebug; });
        Send(TogglePlayerGodModeCommand{0});
        Send(CheatSetRespawnTimeCommand{0.5_fx});
        EXPECT_EQ(frame->Has<GodMode>(Player(0)), isDebug);
        frame->Raise(&System::OnSelfKillPlayer, Player(0));
        // The shortened respawn is 30 ticks at 60 a second, so 40 outlast it. In the other match
        // the command is ignored and the player is still dead.
        match->Step(40);
        EXPECT_EQ(IsDead(0), !isDebug);
    }
}

TEST_F(Rules, ALoopTakesWhatItEnclosesAndKillsWhoeverStandsThere) {
    // A speed of 0 stands for "not configured" and leaves the template's value of 10 in force.
    Start(2, PaintBrawl, [](RuntimeConfig& config) { config.PlayerMoveSpeed = 0; });
    Settle(0, Box(-5, -10, 0, 10));
    // The victim's ground lies in the middle of the coming loop, so closing the loop takes zone
    // and player together.
    Settle(1, Box(4, -1, 6, 1));
    Drive(0, {{-2, -5}, {10, -5}, {10, 5}, {-2, 5}});
    // The zone holds 5 * 20 = 100. The loop adds 10 by 10, widened by half a unit on its outer
    // sides because the trail itself becomes ground: 10.5 by 11.
    EXPECT_NEAR(AreaOf(0), 100 + 10.5f * 11, 5);
    EXPECT_TRUE(IsDead(1));
    EXPECT_EQ(frame->Get<KillCount>(Player(0)).Value, 1);
    // One kill raises the speed from 10 to 10.5.
    EXPECT_EQ(frame->Get<Speed>(Player(0)).Value, 10.5_fx);
    EXPECT_EQ(frame->Get<Speed>(Player(1)).Value, 10) << "with no speed configured, the template's";
    EXPECT_EQ(match->Events<EventOnLeaderChanged>().back().NewLeader, Player(0));

    // The respawn takes three seconds at 60 ticks, and one more tick carries it out.
    match->Step(3 * 60 + 1);
    EXPECT_TRUE(frame->Has<SpawnState>(Player(1)));
    EXPECT_GT(Distance(PositionOf(*frame, Player(0)), PositionOf(*frame, Player(1))), 15);
}

TEST_F(Rules, CuttingATrailStealsTheVictimsZoneAndTrail) {
    Start(2);
    Settle(0, Box(5, -14, 15, -4));
    Settle(1, Box(-10, -5, 0, 5));
    // The trail runs along y = 0 from the victim's zone past x = 10, straight above the killer,
    // who then rides up into it.
    Drive(1, {{20, 0}});
    Drive(0, {{10, 0}});
    EXPECT_TRUE(IsDead(1));
    EXPECT_FALSE(IsDrawing(*frame, Player(0))) << "the killer's trail has become ground";
    // Each zone counts 100, and the rest is the narrow ground that the two trails leave.
    EXPECT_NEAR(AreaOf(0), 200 + 10 + 6, 4);
    // The victim's zone has to disappear as an entity, not just lose its area.
    EXPECT_EQ(frame->Filter<Zone>().Collect().size(), 1u);
}

TEST_F(Rules, AStolenZoneIsBridgedOnlyOverASmallGap) {
    for (const auto [gap, isJoined] : {std::pair(4, true), std::pair(6, false)}) {
        Start(2);
        // The circles have radius 5 and centres 10 + gap apart, so the gap is the free space
        // between them. One covers about 78, both about 156, which is why 150 tells joined from
        // not joined.
        Settle(0, ZoneUtils::GetPointsOnCircle(5, 40, {-5, 0}));
        Settle(1, ZoneUtils::GetPointsOnCircle(5, 40, {5 + gap, 0}));
        frame->Raise(&System::OnAddedZoneHit, ZoneOf(*frame, Player(0)), Player(0), Player(1));
        match->Step();
        EXPECT_EQ(AreaOf(0) > 150, isJoined);
    }
}

TEST_F(Rules, CrossingOnesOwnTrailKillsUnlessAllowed) {
    for (const bool isAllowed : {false, true}) {
        Start(1, PaintBrawl, [&](RuntimeConfig& config) { config.AllowOwnTrailHit = isAllowed; });
        Settle(0, Box(-4, -2, 0, 2));
        // The route goes out, up and back, then comes down through (5, 0), where the trail passed
        // before.
        Drive(0, {{10, 0}, {10, 5}, {5, 5}, {5, -5}});
        EXPECT_EQ(IsDead(0), !isAllowed);
        // Dying on one's own trail earns nobody a kill, not even the player.
        EXPECT_EQ(frame->Get<KillCount>(Player(0)).Value, 0);
    }
}

/// A ride along the wall can settle onto the very points of an earlier ride over the same stretch. Here the player is
/// put a step short of one of its trail's points, heading the way it went then.
TEST_F(Rules, ATrailThatRunsOverItsOwnPointsAgainStaysWhole) {
    Start(1);
    Settle(0, Box(-4, -2, 0, 2));
    Drive(0, {{10, 0}});
    const Entity player = Player(0);
    const Entity trail = TrailOf(*frame, player);
    const FixedVector2 revisited = frame->TrailsGrid().GetPoints(trail)[4];
    // This is how far the player goes in one tick. Put back by just that much, it lands exactly on
    // the old point with its next step.
    const FixedVector2 step =
        frame->Get<Direction>(player).Value * frame->Get<Speed>(player).Value * frame->DeltaTime();
    frame->Get<Transform2D>(player).Position = revisited - step;
    Drive(0, {{8, 0}});

    EXPECT_FALSE(IsDead(0));
    const PointSpan points = frame->TrailsGrid().GetPoints(trail);
    EXPECT_EQ(std::ranges::count(points, revisited), 2);
    // A hit on the new stretch tells of where the trail is now, not of where it first passed.
    const auto again = static_cast<std::size_t>(std::ranges::find(points.subspan(5), revisited) - points.begin());
    // The point now starts two edges, and the search must return the later one. The search for
    // that place skips the first five points because the earlier visit is at index 4.
    EXPECT_EQ(ZoneUtils::GetEdgeIndex(points, revisited, points[again + 1]), static_cast<int>(again));
    EXPECT_LT(Distance(points.back(), PositionOf(*frame, player)), 0.5_fx);
    // A snapshot checks that the trail's edges are still those of its points.
    Frame restored(match->Game.Context());
    match->Game.Restore(restored, Lockstep::Game::Save(*frame));
    EXPECT_EQ(restored.TrailsGrid().CopyPoints(trail), frame->TrailsGrid().CopyPoints(trail));
    EXPECT_THAT(Warnings(), testing::Not(testing::Contains(testing::HasSubstr("Duplicate edge"))));
}

TEST_F(Rules, ACutKeepsThePieceUnderTheOwnerAndKillsOneWhoseTrailItDetaches) {
    Start(2);
    Settle(1, Box(-10, 0, 10, 4));
    // The bar cuts the 20 by 4 zone into 12 by 4 on the left and 6 by 4 on the right. The owner
    // stands at x = 0, so it keeps the left piece: 48.
    Settle(0, Box(2, -10, 4, 10));
    EXPECT_NEAR(AreaOf(1), 48, 0.1);
    EXPECT_EQ(match->Events<EventOnZoneChunkCut>().size(), 1u);

    // The trail leaves the zone through its top at x = -5.
    Drive(1, {{-5, 2}, {-5, 15}});
    // The rival now holds x from -8 to 4, and with it the place where the trail began. The strip
    // left to the owner no longer touches the trail, which is fatal.
    SetZone(0, Box(-8, -10, 4, 10));
    EXPECT_TRUE(IsDead(1));
}

TEST_F(Rules, ARespawnAtTheWallMayBiteARivalZoneButNeverLandsWhollyInsideIt) {
    Start(2);
    // Across the arena, from the side of the player who is not respawning.
    const Fixed side = PositionOf(*frame, Player(0)).X > 0 ? -1 : 1;
    const Fixed wall = frame->Arena().BoundaryDistanceFromCenter({side, 0});
    const auto spotAt = [&](Fixed fromWall) {
        return RespawnCandidate{{side * (wall - fromWall), 0}, RespawnBand::Edge};
    };
    // The distances are measured from the wall to the centre of the spawn disc.
    const RespawnCandidate deep = spotAt(2.5_fx);
    const RespawnCandidate shallow = spotAt(1.5_fx);

    // Over the whole floor: whatever a disc at the wall holds of the arena is that zone's ground.
    Settle(1, Box(-70, -70, 70, 70));
    EXPECT_EQ(RespawnSearch::TryPickRespawnPoint(*frame, {deep}), std::nullopt);
    EXPECT_EQ(RespawnSearch::TryPickRespawnPoint(*frame, {shallow}), std::nullopt);

    // With a strip of open floor along the wall, a disc there takes some of it.
    const Fixed strip = side * (wall - 1);
    SetZone(1, side > 0 ? Box(-70, -70, strip, 70) : Box(strip, -70, 70, 70));
    // The centre lies 1.5 inside the rival's ground, yet the disc reaches the open strip, and that
    // is enough to be allowed.
    EXPECT_EQ(RespawnSearch::TryPickRespawnPoint(*frame, {deep}), deep.Position);
}

TEST_F(Rules, ACollapsedOutlineIsSkippedAndAVictimWithoutAZoneLosesItsTrail) {
    Start(1);
    Settle(0, Box(0, 0, 4, 4));
    // The box is too small to survive as an outline. The call is refused and the old zone of 4 by
    // 4 = 16 stays.
    EXPECT_FALSE(SetZone(0, Box(0, 0, 0.001_fx, 0.001_fx)));
    EXPECT_EQ(AreaOf(0), 16);

    Drive(0, {{10, 2}});
    const Entity trail = TrailOf(*frame, Player(0));
    // The zone is unlinked before the death is raised, so the clean-up has to find the trail
    // without going through the zone. The trail's handle was taken earlier because it is needed
    // afterwards.
    frame->Get<PlayerOwnedEntities>(Player(0)).ZoneEntity = {};
    frame->Raise(&System::OnSelfKillPlayer, Player(0));
    match->Step();
    EXPECT_FALSE(frame->TrailsGrid().ContainsPath(trail));
}

TEST_F(Rules, RidingTheWallChargesASlingshot) {
    Start(1);
    const Entity player = Player(0);
    // The angle is counted from the outward direction at the player's place and worked out again
    // each tick. At 60 the player keeps pressing into the wall while sliding along it; at 180 it
    // heads for the centre.
    const auto steer = [&](Fixed angleFromOutward, int ticks) {
        for (frame->Set<IsMoving>(player); ticks > 0; --ticks) {
            Input input;
            input.SetDirection(PositionOf(*frame, player).Rotated(angleFromOutward * DegToRad));
            match->Next.SetCode({0}, input.EncodedDirection);
            match->Step();
        }
    };
    steer(60, 300);
    EXPECT_EQ(match->Events<EventOnSlingshotTierChanged>().size(), 2u);
    // Turning inward lets go of the wall and fires the slingshot. The direction's length carries
    // the boost, three times the normal, and is back to 1 after 90 more ticks.
    steer(180, 18);
    EXPECT_NEAR(frame->Get<Direction>(player).Value.Magnitude().AsFloat(), 3, 0.01);
    EXPECT_EQ(match->Events<EventOnSlingshotFired>().at(0).Tier, 3);
    steer(180, 90);
    EXPECT_NEAR(frame->Get<Direction>(player).Value.Magnitude().AsFloat(), 1, 0.01);
}

TEST_F(Rules, APredictedCutIsAnnouncedButChangesNothingVerified) {
    Start(2);
    Settle(0, Box(5, -14, 15, -4));
    Settle(1, Box(-10, -5, 0, 5));
    Drive(1, {{20, 0}});
    // The player stops 1.5 short of the trail, so that the cut itself falls into the predicted
    // ticks.
    Drive(0, {{10, -1.5_fx}});
    const auto checksum = Lockstep::Game::Checksum(*frame);
    Frame predicted(match->Game.Context());
    // Prediction runs on a copy. Eight ticks at speed 10 cover about 1.3, enough to touch the
    // trail.
    predicted.CopyFrom(*frame);
    predicted.Set<IsMoving>(Player(0));
    for (int tick = 0; tick < 8; ++tick) {
        match->Game.StepPredicted(predicted, {});
    }
    EXPECT_EQ(match->Events<EventPredictedDeath>().at(0).Player, Player(1));
    // Only the predicted kind of event may appear. The real death belongs to the verified frame,
    // whose checksum must not move.
    EXPECT_TRUE(match->Events<EventOnPlayerDeath>().empty());
    EXPECT_EQ(Lockstep::Game::Checksum(*frame), checksum);
}

TEST_F(Rules, ALeaverKeepsItsRowOnTheLeaderboard) {
    Start(2);
    Settle(0, Box(-4, -2, 0, 2));
    const PointList loop{{5, 0}, {5, 5}, {-2, 5}, {-2, 0}};
    Drive(0, loop);
    // The message is only queued here and goes out with the first step of the next Drive.
    match->Next.Messages.push_back({{1}, Lockstep::SlotMessageKind::PlayerRemoved, {}});
    // A second loop changes the scores after the player has left, so the board is checked once it
    // has had to change again.
    Drive(0, {{-9, 0}, {-9, -5}, {-2, -5}, {-2, 0}});
    const LeaderboardEntry& last = frame->TryGetSingleton<Leaderboard>()->Entries.back();
    EXPECT_EQ(last.Name.View(), "Human 1");
    // The row keeps the name but no longer points to an entity.
    EXPECT_FALSE(last.PlayerEntity);
}

TEST_F(Rules, SeatsHonourPicksAndFillUpWithBots) {
    const auto teamsOf = [](const std::vector<TeamBattleSeat>& seats) {
        std::string teams;
        for (const TeamBattleSeat seat : seats) {
            teams += std::to_string(seat.TeamId);
        }
        return teams;
    };
    // A shape gives the number of teams and the seats in each. A pick of -1 is no wish, and 7,
    // being no team, counts the same. In the second row four humans want team 0, which has three
    // seats, so the fourth goes to team 1 and both bots follow it.
    const std::tuple<TeamBattleScenarioInfo, std::vector<int>, std::string> cases[] = {
        {{2, 3}, {-1}, "0 01011"},
        {{2, 3}, {0, 0, 0, 0}, "0001 11"},
        {{2, 3}, {7, 0}, "10 0101"},
        {{3, 2}, {-1, -1, -1}, "012 012"},
        {{3, 2}, {-1, -1, -1, -1}, "0101 22"}};
    auto random = Lockstep::RandomStream::Seeded(1);
    for (const auto& [shape, picks, expected] : cases) {
        // Bots fill up whatever the humans leave of the six seats.
        const auto seats = TeamBattleSeatUtils::BuildSeatAssignmentsWithPicks(
            shape, picks, 6 - static_cast<int>(picks.size()), random);
        EXPECT_EQ(teamsOf(seats.Humans) + " " + teamsOf(seats.Bots), expected);
    }
}

TEST_F(Rules, ATrailIntoATeammatesZoneFusesTheTwoAndACutPartsThemAgain) {
    Start(3, TeamBattle);
    Settle(0, Box(-15, -5, -5, 5));
    Settle(2, Box(5, -5, 15, 5));
    // The first point lies in the teammate's zone, which fuses the two. The second brings the
    // player home, so that the later cut leaves each of them on a side of its own.
    Drive(0, {{7, 0}, {-10, 0}});
    EXPECT_EQ(ZoneOf(*frame, Player(0)), ZoneOf(*frame, Player(2)));
    // Two zones of 100 and a bridge 10 long and 1 wide make 210.
    EXPECT_NEAR(AreaOf(0), 210, 1);

    // The rival takes the middle 2 of the bridge. Each side keeps 100 and a stub of 4.
    Settle(1, Box(-1, -20, 1, 5));
    match->Step();
    EXPECT_NE(ZoneOf(*frame, Player(0)), ZoneOf(*frame, Player(2)));
    EXPECT_NEAR(AreaOf(2), 104, 1);
    EXPECT_FALSE(IsDead(0) || IsDead(2));

    SetZone(1, Box(-1, -20, 20, 10));
    match->Step();
    EXPECT_TRUE(IsDead(2)) << "no ground is left under it";
    // The death is credited to the player whose capture took the ground.
    EXPECT_EQ(frame->Get<KillCount>(Player(1)).Value, 1);
}

/// Two lobes on the bottom wall of a square arena, joined by a strip of no width a hair beyond the wall: what a cut
/// leaves where a rival's zone reaches the wall across a zone along it.
PointList PinchedAtTheWall(Fixed wall) {
    // The strip between the lobes runs from 0.0001 to 0.0003 beyond the wall, so it lies wholly
    // outside the arena. Fitted to the arena, the outline touches itself along the wall there.
    const Fixed beyond = wall + 0.0003_fx;
    const Fixed bay = beyond - 0.0002_fx;
    return {{-12, -20}, {-12, -beyond}, {20, -beyond}, {20, -20}, {4, -20}, {4, -bay}, {-4, -bay}, {-4, -20}};
}

TEST_F(Rules, AZoneThatMeetsItselfOnTheWallIsFittedToItWhole) {
    Start(1, PaintBrawl, [](auto&) {}, "square");
    const ArenaConfig& arena = frame->Arena();
    // The bounds are centred on the origin, so the lower limit with its sign turned is the wall's
    // distance.
    const Fixed wall = -arena.Bounds().Min.Y;
    ASSERT_TRUE(SetZone(0, PinchedAtTheWall(wall)));
    EXPECT_THAT(Warnings(), testing::Not(testing::Contains(testing::HasSubstr("arena clamp"))));
    for (const FixedVector2 point : frame->ZonesGrid().GetPoints(ZoneOf(*frame, Player(0)))) {
        EXPECT_TRUE(arena.Contains(point) || arena.DistanceToBoundary(point) < 0.001_fx)
            << point.X.AsFloat() << ", " << point.Y.AsFloat();
    }
    // The lobes' corners on the wall move to the wall's nearest vertices, a few hundredths away.
    EXPECT_NEAR(AreaOf(0), 24 * (wall.AsFloat() - 20), 4);
}

// What a capture along the wall adds can be a sliver that snapping to the wall's vertices would fold away: a hair, or a
// strip no wider than the wall's reach, is no created area; a created area of any size that would fold is kept as it
// stands, with a warning.
TEST_F(Rules, ACreatedAreaThatTheWallsVerticesWouldFoldIsASliverOrKeptWithAWarning) {
    // Each case replaces the same zone with a different created area and tells from its remaining
    // points and the warning count what became of it.
    Start(1, PaintBrawl, [](auto&) {}, "square");
    const PointSpan wall = frame->Arena().Points();
    // The vertex of the right wall nearest to its middle, and the one below it.
    const FixedVector2 vertex =
        *std::ranges::min_element(wall, {}, [](FixedVector2 point) { return Abs(point.Y) - point.X; });
    // Points on another wall or not below the vertex get the largest value, so the nearest one
    // below wins.
    const FixedVector2 below = *std::ranges::min_element(wall, {}, [vertex](FixedVector2 point) {
        return point.X != vertex.X || point.Y >= vertex.Y ? Fixed::MaxValue() : vertex.Y - point.Y;
    });
    const auto at = [](FixedVector2 from, Fixed in, Fixed up) { return from + FixedVector2{-in, up}; };
    // Near enough to the wall to snap to a vertex, and far enough not to be pushed beyond it.
    constexpr Fixed Reach = 0.045_fx;
    // Half the spacing is where the next vertex would become the nearer one. Staying 0.1 short of
    // that makes the strip's four corners snap to these two vertices alone, which leaves it no
    // width.
    const Fixed overhang = (vertex.Y - below.Y) / 2 - 0.1_fx;
    struct Case {
        const char* name;
        PointList created;
        bool isKept;
    };
    const Case cases[] = {
        {"a hair", {at(vertex, Reach, -0.05_fx), at(vertex, Reach, 0.05_fx), at(vertex, 0.3_fx, -0.15_fx)}, false},
        {"a strip along the wall",
         {at(below, 0, -overhang), at(vertex, 0, overhang), at(vertex, 0.049_fx, overhang),
          at(below, 0.049_fx, -overhang)},
         false},
        {"a wedge", {at(vertex, Reach, -0.4_fx), at(vertex, Reach, 0.4_fx), at(vertex, 1, -0.5_fx)}, true},
    };
    // The zone reaches 1 beyond the wall and well past both vertices, so it covers each of the
    // created shapes.
    const PointList zone = Box(vertex.X - 6, below.Y - 3, vertex.X + 1, vertex.Y + 3);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Warnings pile up over the cases, so only the growth since this point counts.
        const std::size_t warnings = Warnings().size();
        ZoneChange change{.Outline = LockstepClipper::FixedVector2ToPoints64(zone),
                          .CreatedPoints = test.created,
                          .Capturer = Player(0)};
        ASSERT_TRUE(ZoneUtils::SetZonePoints(*frame, ZoneOf(*frame, Player(0)), change));
        for (auto p : change.CreatedPoints) {
            std::fprintf(stderr, "P %f %f\n", p.X.AsFloat(), p.Y.AsFloat());
        }
        // Fewer than three points enclose nothing, which is how a discarded sliver shows.
        EXPECT_EQ(change.CreatedPoints.size() >= 3, test.isKept);
        EXPECT_EQ(Warnings().size() > warnings, test.isKept);
    }
}

TEST_F(Rules, ACutPartsAZoneWhereItMeetsItselfOnTheWall) {
    Start(3, TeamBattle, [](auto&) {}, "square");
    const Fixed wall = -frame->Arena().Bounds().Min.Y;
    const Entity zone = ZoneOf(*frame, Player(1));
    // The outline goes straight into the grid, past the fitting that SetZone would do, so the
    // bounds have to be brought in line by hand.
    frame->EditZonesGrid().AddPoints(zone, PinchedAtTheWall(wall));
    frame->Get<Zone>(zone).Bounds = ZoneUtils::CalculatePolygonBounds(PinchedAtTheWall(wall));
    // The owner stands in the left lobe, x from -12 to -4, which decides the piece it keeps.
    frame->Get<Transform2D>(Player(1)).Position = {-8, -30};

    // A rival's bite into the right lobe leaves the owner the left one, and the right one as ground of its own.
    Settle(0, Box(10, -20.5_fx, 14, -10));
    match->Step();
    const auto zones = TeamUtils::ZonesOf(*frame, 1);
    ASSERT_EQ(zones.size(), 2U);
    // The left lobe is 8 wide, and its height runs from 20 to the wall.
    EXPECT_NEAR(AreaOf(1), 8 * (wall.AsFloat() - 20), 2);
    EXPECT_FALSE(IsDead(1));
    EXPECT_THAT(Warnings(), testing::Not(testing::Contains(testing::HasSubstr("arena clamp"))));
}

TEST_F(Rules, AnOwnerOfATeamZoneCutAwayWholeGoesOnFromTheTeamsOtherZoneWithTheLoopItClosed) {
    Start(3, TeamBattle);
    Settle(0, Box(-15, -5, -5, 5));
    // A gap of 0.2 keeps the two team zones apart, as the next check confirms.
    Settle(2, Box(-4.8_fx, -5, 5, 5));
    ASSERT_NE(ZoneOf(*frame, Player(0)), ZoneOf(*frame, Player(2)));
    // A loop drawn from beside the teammate's zone, closed in the frame that the zone under it is taken.
    Drive(2, {{-4.7_fx, 0}, {-4.7_fx, 8}, {-4.7_fx, 5.3_fx}});
    const Entity trail = TrailOf(*frame, Player(2));
    const PointList loop = frame->TrailsGrid().CopyPoints(trail);
    ASSERT_GE(loop.size(), 2U);
    // The next lines set up by hand the moment at which a loop has been closed but not yet merged:
    // the player is back inside, the trail is no longer active, and it is marked as merging.
    frame->Get<Transform2D>(Player(2)).Position = {-4.7_fx, 4.9_fx};
    frame->Get<PlayerZoneInfo>(Player(2)).InsideZone = ZoneOf(*frame, Player(2));
    ASSERT_TRUE(TrailsUtils::RemoveActiveTrail(*frame, trail));
    frame->Set<MergingTrail>(trail);

    // The box covers the second zone whole and stops short of the first, which ends at x = -5. The
    // player at -4.7 is left only 0.3 away from it.
    SetZone(1, Box(-4.85_fx, -5.1_fx, 5.1_fx, 5.05_fx));
    EXPECT_FALSE(IsDead(2)) << "it stands by the teammate's ground";
    EXPECT_EQ(ZoneOf(*frame, Player(2)), ZoneOf(*frame, Player(0)));
    EXPECT_FALSE(frame->Has<MergingTrail>(trail)) << "the loop is not merged into the other zone";
    EXPECT_EQ(frame->TrailsGrid().CopyPoints(trail), loop) << "but is kept";
}

TEST_F(Rules, CrossingATeammatesTrailBanksBothAndEnoughGroundWins) {
    // A threshold of 2 percent puts the win within reach of one more loop.
    Start(3, TeamBattle, [](RuntimeConfig& config) { config.TeamBattleWinTerritoryPercent = 2; });
    Settle(0, Box(5, -14, 15, -4));
    Settle(2, Box(-10, -5, 0, 5));
    Drive(2, {{20, 0}});
    Drive(0, {{10, -0.5_fx}});
    EXPECT_FALSE(IsDead(2));
    // The stretch up to the crossing near x = 10 has become ground, so the trail that goes on
    // begins there.
    EXPECT_GT(frame->TrailsGrid().GetPoints(TrailOf(*frame, Player(2))).front().X, 9);
    EXPECT_EQ(ZoneOf(*frame, Player(0)), ZoneOf(*frame, Player(2)));
    EXPECT_FALSE(frame->IsMatchFinished());

    Drive(2, {{20, -8}, {15.5_fx, -8}});
    // The drive ends half a unit outside the zone, whose edge is at x = 15. Riding on closes the
    // loop and brings the area over the threshold.
    frame->Set<IsMoving>(Player(2));
    match->Step(20);
    EXPECT_TRUE(frame->IsMatchFinished());
    EXPECT_EQ(match->Events<EventOnTeamWon>().at(0).TeamId, 0);
}

TEST_F(Rules, ACrossedTrailIsLeftAsItIsWhenItsOwnerHasNoGroundToBankInto) {
    Start(3, TeamBattle, [](RuntimeConfig& config) { config.TeamBattleTrailConnectEnabled = true; });
    Settle(2, Box(-10, -5, 0, 5));
    Drive(2, {{20, 0}});
    const PointList before = frame->TrailsGrid().CopyPoints(TrailOf(*frame, Player(2)));
    ASSERT_GE(before.size(), 2U);
    // The zone entity stays but has no outline, so there is nothing to join the trail to.
    frame->EditZonesGrid().ClearPath(ZoneOf(*frame, Player(2)));
    // An edge is named by its first point, so the last one has index size - 2. The hit is put
    // halfway along it.
    const auto edge = static_cast<int>(before.size()) - 2;
    frame->Create(TeamTrailConnectRequest{.Crosser = Player(0),
                                          .TrailOwner = Player(2),
                                          .HitPosition = before[edge] + (before[edge + 1] - before[edge]) * 0.5_fx,
                                          .EdgeIndex = edge});
    TeamTrailConnectSystem connect;
    // Only this system is updated, not the whole match, so no other rule can touch the trail
    // before it is compared.
    connect.Update(*frame);
    EXPECT_EQ(frame->TrailsGrid().CopyPoints(TrailOf(*frame, Player(2))), before);
}

TEST_F(Rules, ABotPlanningAroundItsTeammatesClaimsTheEndsOfTheirPlans) {
    SampleMatch sample({.Mode = TeamBattle, .Humans = 0, .Bots = 6, .ArenaSize = 60});
    sample.Settings().CountdownSeconds = 0;
    match.emplace(sample);
    frame = &match->State;
    while (!frame->ExistsAny<MatchTimer>()) {
        match->Step();
    }
    std::vector<Entity> team;
    for (const Entity bot : frame->Filter<Bot, PlayerTeam, ActiveState>()) {
        if (frame->Get<PlayerTeam>(bot).TeamId == 0) {
            team.push_back(bot);
        }
    }
    ASSERT_EQ(team.size(), 3U);
    // One teammate gets a plan with a single target and the other a plan with three. Only first
    // and last targets are claimed, so (3, 3) must be missing from the result.
    frame->Get<NavigationAgent>(team[1]).SetTargets({{1, 1}});
    frame->Get<NavigationAgent>(team[2]).SetTargets({{2, 2}, {3, 3}, {4, 4}});

    const Entity self = team[0];
    AIContextUser bot{.Match = *frame,
                      .Self = self,
                      .Transform = frame->Get<Transform2D>(self),
                      .Agent = frame->Get<NavigationAgent>(self),
                      .Rng = frame->Get<Bot>(self).Rng,
                      .Board = frame->Get<BehaviourBlackboard>(self),
                      .Humanizer = frame->TryGet<BotHumanizer>(self)};
    const PlanPicture plan(SetPathTargetsToExpandTeamZone{}, bot);
    EXPECT_EQ(plan.ClaimedPoints, (PointList{{1, 1}, {2, 2}, {4, 4}})) << "a single goal is claimed once";
}

TEST_F(Rules, ATeammateRevivesTheDeadAtTheGrave) {
    Start(3, TeamBattle);
    TeamReviveCollectibleSystem revive;
    frame->Raise(&System::OnSelfKillPlayer, Player(0));
    // The grave is fixed at the origin, so the later checks know where to look for ground.
    frame->Set(Player(0), AwaitingTeamRevive{.DeathPosition = {0, 0}});
    frame->Create(TeamReviveRequest{.Victim = Player(0), .Killer = Player(1)});
    revive.Update(*frame);
    // The first update gives the ground at the grave to the killer's team, 1.
    EXPECT_TRUE(TeamUtils::TryFindContainingTeamZone(*frame, 1, {}));

    // The teammate stands 1.5 from the grave, near enough to set off the revival in the next
    // update. The ground then changes to team 0 and the collectible is used up.
    frame->Get<Transform2D>(Player(2)).Position = {1.5_fx, 0};
    revive.Update(*frame);
    EXPECT_TRUE(frame->Has<SpawnState>(Player(0)));
    EXPECT_FALSE(frame->Has<RespawnState>(Player(0)));
    EXPECT_TRUE(TeamUtils::TryFindContainingTeamZone(*frame, 0, {}));
    EXPECT_FALSE(frame->ExistsAny<TeamReviveCollectible>());
}

} // namespace
} // namespace Corvel::Simulation
