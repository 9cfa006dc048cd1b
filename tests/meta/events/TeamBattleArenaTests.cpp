/*
 * Drives the team battle arena through its services: how trail render queues are handed out, what
 * shape the playground has, and what happens to areas when zones overlap. The fixture builds the
 * services in a fresh scene, and AddZone puts in rectangles whose areas can be worked out by hand.
 * The overlap tests pass one zone to ProcessOverlappingZones and then read the outcome from the
 * zones manager: which zones are destroyed and how much area a team holds. The queue and colour
 * tests need no scene, so they are plain TESTs without the fixture.
 */
#include "app/scenes/ServiceHost.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "features/FeatureTest.h"
#include "gameplay/territory/geometry/MathUtils.h"
#include "meta/events/teambattle/arena/TeamBattlePlayerConfig.h"
#include "meta/events/teambattle/arena/TeamBattlePlayground.h"
#include "meta/events/teambattle/arena/TeamBattleZoneManager.h"
#include "meta/events/teambattle/arena/players/TeamBattleTrailRenderQueue.h"
#include "meta/events/teambattle/arena/zones/TeamBattleZone.h"
#include "meta/events/teambattle/arena/zones/TeamBattleZoneScanner.h"
#include "meta/events/teambattle/arena/zones/TeamBattleZonesManager.h"
#include "support/Shapes.h"

#include <stdexcept>

namespace Corvel {
namespace {

using Shapes::Box;

/// The team arena's services, with zones that nobody owns.
class TeamBattleArenaTest : public FeatureTest {
protected:
    // The zones manager and the scanner are handed to the host before the playground and the zone
    // manager are made, and the root is switched on only when all four are in place.
    TeamBattleArenaTest() {
        Scene& scene = Scenes::CreateEmpty("TeamBattle");
        Draft root(scene.Root(), "Root");
        ServiceHost services(root, ServiceControllerIds::SceneTeamBattle, ServiceLayers::Scene);
        services.Assign(_zones);
        services.Assign(MakeRef<TeamBattleZoneScanner>());
        _arena = services.Build<TeamBattlePlayground>();
        _roster = services.Add<TeamBattleZoneManager>();
        root->SetActive(true);
    }

    // Takes a shell from the roster, gives it an owner and an outline, and registers it last, so
    // the zones manager receives a zone that already has its team and shape. The player's team is
    // blue and any other team is red.
    TeamBattleZone& AddZone(Team team, const Shapes::Outline& outline) {
        TeamBattleZone& zone = _roster->AcquireZoneShell();
        zone.SetOwnerID(_nextId++);
        zone.Init(outline, team, team == Team::Player ? TeamColor::Blue : TeamColor::Red);
        _zones->RegisterZone(zone);
        return zone;
    }

    // Created by its initialiser, before the constructor body runs, because the body already
    // assigns it to the host.
    Ref<TeamBattleZonesManager> _zones = MakeRef<TeamBattleZonesManager>();
    Handle<TeamBattlePlayground> _arena;
    Handle<TeamBattleZoneManager> _roster;
    // Counts up with each zone, so two zones of one team still have different owners. Where they
    // merge or count as own ground, the team decides and not the owner.
    int _nextId = 2;
};

// A colour has 32 queues, 1650 to 1681. Red's claims 2 to 32 give 1651 to 1681 and the 33rd starts
// again at 1650, while blue's second claim gives 1651, untouched by red's. The counters are
// static, so they are reset before the test and again after it.
TEST(TeamBattleTrailRenderQueueTest, EachColourCyclesThroughItsOwnQueues) {
    TeamBattleTrailRenderQueue::ResetStaticState();
    EXPECT_EQ(TeamBattleTrailRenderQueue::Claim(TeamColor::Red), 1650);
    EXPECT_EQ(TeamBattleTrailRenderQueue::Claim(TeamColor::Blue), 1650);
    for (int claim = 2; claim <= 32; ++claim) {
        EXPECT_EQ(TeamBattleTrailRenderQueue::Claim(TeamColor::Red), 1649 + claim);
    }
    EXPECT_EQ(TeamBattleTrailRenderQueue::Claim(TeamColor::Red), 1650);
    EXPECT_EQ(TeamBattleTrailRenderQueue::Claim(TeamColor::Blue), 1651);
    TeamBattleTrailRenderQueue::ResetStaticState();
}

TEST(TeamBattlePlayerConfigTest, ColoursOfATeamThatIsNeitherBlueNorRedAreRefused) {
    const TeamBattlePlayerConfig config;
    EXPECT_EQ(config.ColorOf(TeamColor::Red), config.Red);
    EXPECT_EQ(config.HudOf(TeamColor::Blue), config.BlueHud);
    // The cast makes a value that is neither of the two colours, which the lookups must answer
    // with an exception rather than some default colour.
    const auto unknown = static_cast<TeamColor>(7);
    EXPECT_THROW(config.ColorOf(unknown), std::out_of_range);
    EXPECT_THROW(config.TrailOf(unknown), std::out_of_range);
}

TEST_F(TeamBattleArenaTest, TheOutlineIsACircleOfShortChords) {
    const Ref<TeamBattlePlayground> arena = TeamBattlePlayground::Build(Scenes::Active().Root());
    // The radius has to be set before the points are first asked for, since a later change no
    // longer reaches the outline.
    arena->Radius = 50.f;
    EXPECT_EQ(arena->Points().size(), 334u);
    // With 334 chords on a circumference of about 314 a chord is some 0.94 long, and the polygon
    // falls short of the true circle by only about 0.5, well inside the tolerance of 5.
    EXPECT_NEAR(MathUtils::GetPolygonSurface(arena->Points()), Math::Pi * 2500.f, 5.f);
    EXPECT_GT(MathUtils::GetPolygonSurface(arena->InflatedPoints()), MathUtils::GetPolygonSurface(arena->Points()));
    // The first point is 0.5 from the border, within the distance of 1. The second is about 42.4
    // from the centre and so some 7.6 away from the border.
    EXPECT_TRUE(arena->IsPointNearPlaygroundBorder({49.5f, 0.f}, 1.f));
    EXPECT_FALSE(arena->IsPointNearPlaygroundBorder({30.f, 30.f}, 1.f));
    // Once built, the outline stays for the scene.
    arena->Radius = 10.f;
    EXPECT_EQ(arena->Points().size(), 334u);
}

TEST_F(TeamBattleArenaTest, FreeSpotsLieInsideTheScaledRectangle) {
    for (int draw = 0; draw < 50; ++draw) {
        const Vector2 spot = _arena->GetAvailablePointInPlaygroundWithRate(0.75f, 30.f);
        // The rate shrinks the half side of 75 to 56.25 and the margin of 30 is then taken off,
        // which leaves 26.25 on either side of the centre.
        EXPECT_LE(std::abs(spot.x), 75.f * 0.75f - 30.f);
        EXPECT_LE(std::abs(spot.y), 75.f * 0.75f - 30.f);
        EXPECT_TRUE(_arena->IsPointInside(spot));
    }
}

TEST_F(TeamBattleArenaTest, OverlappingZonesOfATeamMergeIntoOne) {
    TeamBattleZone& first = AddZone(Team::Player, Box(-10, -10, 0, 0));
    TeamBattleZone& second = AddZone(Team::Player, Box(-2, -2, 8, 8));
    // The zone passed in is the one that survives and takes over the other's ground, so references
    // to it stay good.
    _zones->ProcessOverlappingZones(&first);
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_FALSE(first.IsDestroyed());
    EXPECT_EQ(_zones->GetZones().size(), 1u);
    // Two squares of 100 share a 2 by 2 corner, which must be counted once: 100 + 100 - 4 = 196.
    EXPECT_NEAR(_zones->GetAreaFor(Team::Player), 196.f, 0.1f);
    Handle<TeamBattleZone> only;
    EXPECT_TRUE(_zones->TryGetOnlyZoneFor(Team::Player, only));
    EXPECT_EQ(only.Get(), &first);
}

// The bar covers x from 9 to 11 over the full height of the enemy zone. It takes 2 * 10 = 20 of
// the enemy's 200 and leaves two pieces of 90. The existing enemy zone lives on as one of them,
// and the other is a further zone with the same team and colour.
TEST_F(TeamBattleArenaTest, ACaptureAcrossAnEnemyZoneSplitsItIntoZonesOfItsTeam) {
    TeamBattleZone& enemy = AddZone(Team::Enemy, Box(0, 0, 20, 10));
    TeamBattleZone& bar = AddZone(Team::Player, Box(9, -5, 11, 15));
    _zones->ProcessOverlappingZones(&bar);
    EXPECT_FALSE(enemy.IsDestroyed());
    EXPECT_NEAR(_zones->GetAreaFor(Team::Enemy), 180.f, 0.1f);
    int enemyZones = 0;
    for (const Handle<ZoneBase>& zone : _zones->GetZones()) {
        const auto teamZone = zone.As<TeamBattleZone>();
        if (teamZone->GetTeam() == Team::Enemy) {
            ++enemyZones;
            EXPECT_EQ(teamZone->GetTeamColor(), TeamColor::Red);
        }
    }
    EXPECT_EQ(enemyZones, 2);
    // The capturing bar keeps its own 2 * 20 = 40; cutting the enemy adds nothing to it.
    EXPECT_NEAR(_zones->GetAreaFor(Team::Player), 40.f, 0.1f);
}

// The cover reaches 1 beyond the small zone on all sides, so nothing of that zone is left. The
// distant enemy zone is there to show that the team keeps its other ground, 10 * 10 = 100.
TEST_F(TeamBattleArenaTest, AZoneCoveredWholeByTheOtherTeamLeavesTheArena) {
    AddZone(Team::Enemy, Box(20, 20, 30, 30));
    TeamBattleZone& small = AddZone(Team::Enemy, Box(0, 0, 4, 4));
    TeamBattleZone& cover = AddZone(Team::Player, Box(-1, -1, 5, 5));
    _zones->ProcessOverlappingZones(&cover);
    EXPECT_TRUE(small.IsDestroyed());
    EXPECT_NEAR(_zones->GetAreaFor(Team::Enemy), 100.f, 0.1f);
}

TEST_F(TeamBattleArenaTest, ATeammatesZoneCountsAsOwnGround) {
    TeamBattleZone& own = AddZone(Team::Player, Box(-10, -10, 0, 0));
    TeamBattleZone& mate = AddZone(Team::Player, Box(10, 10, 20, 20));
    TeamBattleZone& enemy = AddZone(Team::Enemy, Box(30, 30, 35, 35));
    TeamBattleZoneStatusHandler status;
    // The handler judges other zones from the side of the zone it was given here.
    status.Init(&own);
    EXPECT_EQ(status.StatusIn(mate), ZoneStatus::InOwnZone);
    EXPECT_EQ(status.StatusIn(enemy), ZoneStatus::InEnemyZone);
    EXPECT_EQ(TeamBattleZoneManager::FindCenter(Box(0, 0, 10, 4)), Vector2(5.f, 2.f));
}

} // namespace
} // namespace Corvel
