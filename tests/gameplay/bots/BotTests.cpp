/*
 * Checks the data and rules that steer bots: profiles and mappings, how many bots and opponents a
 * game gets, the loops they walk and when a waypoint counts as met. The profile tests start from
 * the shipped configuration or a fresh provider and then change it call by call, so the order of
 * calls within a test matters. The other tests need no feature fixture and work on plain values.
 */
#include "engine/math/Rect.h"
#include "features/FeatureTest.h"
#include "gameplay/bots/brains/BotPathGenerator.h"
#include "gameplay/bots/brains/tree/WaypointTracker.h"
#include "gameplay/bots/controllers/LimitBotsConfig.h"
#include "gameplay/bots/profiles/BotProfileProvider.h"
#include "support/Shapes.h"

namespace Corvel {
namespace {

class BotProfileTest : public FeatureTest {};

TEST_F(BotProfileTest, EveryShippedMappingNamesProfilesThatCanSeeTrails) {
    const auto shipped = BotProfileConfiguration::Shipped();
    for (const PhasesMapping& mapping : shipped.PhasesMappings) {
        for (const PhaseProfileModel& phase : mapping->Phases) {
            for (const BotCategory category : phase.Profiles) {
                const BotProfile profile = shipped.GetProfileById(category);
                // This must stop the test, because the next line dereferences the profile.
                ASSERT_TRUE(profile) << mapping->Id;
                EXPECT_TRUE(profile->Sensors.TrailLayer != 0 || profile->Type == BotProfileModel::AIType::Default);
            }
        }
    }
    EXPECT_GT(shipped.GetProfileById(BotCategory::BT_AggH_PerH_LoopH)->Perception.EnemyDetectionRange, 0.f);
}

TEST_F(BotProfileTest, AnOverrideReplacesItsListOnlyWhenItCanBeRead) {
    auto configuration = BotProfileConfiguration::Shipped();
    // The second entry has text where a number belongs, so the whole list is refused and the
    // profiles from before stay in place.
    configuration.SetProfiles(R"({"target": [{"BotType": 1}, {"SpeedMultiplier": "fast"}]})");
    EXPECT_TRUE(TakeError("Error parsing JSON"));
    EXPECT_TRUE(TakeError("Failed to set bot profiles override"));
    EXPECT_TRUE(configuration.GetProfileById(BotCategory::Strategic));

    configuration.SetProfiles(R"({"target": [null, {"BotType": 1, "<Type>k__BackingField": 2}, {"BotType": 1}]})");
    // A list that can be read replaces the old one entirely, so a category it does not name is
    // gone. The null entry is skipped, and of the two entries with BotType 1 the first answers the
    // lookup.
    EXPECT_FALSE(configuration.GetProfileById(BotCategory::Strategic));
    EXPECT_EQ(configuration.GetProfileById(BotCategory::Passive)->Type, BotProfileModel::AIType::BehaviorTree);
}

TEST_F(BotProfileTest, TheLastOrdinaryMappingWaitsForTheTutorialsToGo) {
    const auto provider = MakeRef<BotProfileProvider>();
    provider->SetCurrentMappings("progressive_long", /*isTutorialMapping=*/true);
    provider->SetCurrentMappings("Easy");
    // While a tutorial mapping is current, ordinary ones wait, and one place is kept for them:
    // "Hard" pushes out "Easy".
    provider->SetCurrentMappings("Hard");
    EXPECT_EQ(provider->GetCurrentMapping()->Id, "progressive_long");

    provider->RemoveMappingById("progressive_long");
    EXPECT_EQ(provider->GetCurrentMapping()->Id, "Hard");
    provider->SetCurrentMappings("Unknown");
    // An unknown name leaves no mapping at all; "Hard" does not stay on.
    EXPECT_FALSE(provider->GetCurrentMapping());
}

TEST(LimitBots, CountsFollowGamesAndFillEvenWithShortLists) {
    LimitBotsConfig config;
    EXPECT_EQ(config.CountForGames(5), 8);
    EXPECT_EQ(config.CountForGames(40), 14);
    // A band includes its lower edge: 19 still gives 2 and 20 gives 3. A fill below zero counts as
    // the lowest band.
    for (const auto [percent, opponents] : {std::pair(-1, 2), {19, 2}, {20, 3}, {59, 4}, {60, 5}}) {
        EXPECT_EQ(config.OpponentsForFill(percent), opponents);
    }
    config.Opponents = {7};
    // Zero levels per added bot turns the growth off and must not be used as a divisor: 40 games
    // now give 6, where they gave 14 above. With one entry in the list, that entry serves a fill
    // of 45 as well.
    config.LimitBots_LevelsPerAddedBot = 0;
    EXPECT_EQ(config.OpponentsForFill(45), 7);
    EXPECT_EQ(config.CountForGames(40), 6);
}

TEST(BotPathGenerator, LoopsLeaveOutwardStayOnLandAndEndAtHome) {
    const std::vector<Vector2> arena = Shapes::Box(-25.f, -25.f, 25.f, 25.f);
    std::vector<Vector2> zone = Shapes::Box(-5.f, -5.f, 5.f, 5.f);
    std::vector<Vector2> path;
    for (int i = 0; i < 100; ++i) {
        // Reversing the zone on each pass runs the generator on both windings.
        std::ranges::reverse(zone);
        ASSERT_TRUE(BotPathGenerator::GenerateExpansionPath({.Zone = zone,
                                                             .Arena = arena,
                                                             .BotPosition = {4.f, 4.f},
                                                             .Turns = {2, 3},
                                                             .TotalDistance = {30.f, 60.f},
                                                             .TurnAngleRange = 100.f},
                                                            path));
        // The bot stands at (4, 4) near the zone's corner at (5, 5), so the first leg has to leave
        // past that corner in both directions.
        EXPECT_GT(std::min(path[1].x, path[1].y), 5.f);
        EXPECT_TRUE(PolygonContains(zone, path.back()));
        // The arena is a box and so convex, which means that corners inside it keep the legs
        // between them inside too.
        EXPECT_TRUE(std::ranges::all_of(path, [&](Vector2 point) { return Rect::Around(arena).Contains(point); }));
    }
    EXPECT_FALSE(BotPathGenerator::GenerateExpansionPath({.Zone = zone}, path));
}

TEST(BotPathGenerator, OnlyTheEndsOfALoopMayMeet) {
    using Path = std::vector<Vector2>;
    // The last leg runs from (4, 4) to (2, -1) and crosses the first one at (2.4, 0). The first
    // and last legs are allowed to do that.
    EXPECT_FALSE(BotPathGenerator::IsPathSelfIntersecting(Path{{0, 0}, {4, 0}, {4, 4}, {2, -1}}));
    // With one more point the same crossing leg is no longer the last, so now it counts.
    EXPECT_TRUE(BotPathGenerator::IsPathSelfIntersecting(Path{{0, 0}, {4, 0}, {4, 4}, {2, -1}, {0, -1}}));
    // Touching at a shared end point is already an intersection, even for segments on one line.
    EXPECT_TRUE(BotPathGenerator::DoSegmentsIntersect({0, 0}, {2, 0}, {2, 0}, {5, 0}));
}

TEST(WaypointTracker, GivesUpOnAPointThatItOnlyCirclesAround) {
    EXPECT_TRUE(WaypointTracker().IsWaypointMet(24.f, /*isHard=*/false, 0.1f));
    EXPECT_FALSE(WaypointTracker().IsWaypointMet(24.f, /*isHard=*/true, 0.1f));

    WaypointTracker tracker;
    int ticks = 0;
    // The value swings between 49 and 64 and never gets better than on the first call. Eight steps
    // of 0.125 make one second without progress, after which the point is given up. The limit of
    // 100 just ends the loop if that never happens.
    while (ticks < 100 && !tracker.IsWaypointMet(ticks % 2 == 0 ? 49.f : 64.f, /*isHard=*/true, 0.125f)) {
        ++ticks;
    }
    EXPECT_EQ(ticks, 8);
}

} // namespace

} // namespace Corvel
