/*
 * Runs the collision service inside a whole territory scene: zones across an arena rebuild, trails
 * that block the path graph, and triggers that sense each other. Owner 1 is the local player,
 * whose trail leaves the graph open; owner 2 is a bot. Freed graph places are looked at again over
 * several frames, so tests let frames pass or drain the queue by hand.
 */
#include "engine/navigation/Pathfinder.h"
#include "features/FeatureTest.h"
#include "gameplay/territory/TerritoryScene.h"
#include "gameplay/territory/collision/CollisionWorld.h"
#include "gameplay/territory/collision/CustomCollisionConfig.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "gameplay/territory/collision/NavGraphController.h"

#include <numbers>

namespace Corvel {
namespace {

class CollisionServiceTest : public FeatureTest {
protected:
    // The scene is held in an optional so that the feature can be enabled first; a plain member
    // would be built before this body runs.
    CollisionServiceTest() {
        Features().CustomCollision.Config().IsEnabled = true;
        _scene.emplace();
        RunFrames(3);
    }

    static CustomCollisionController& Service() { return *CustomCollisionController::GetInstance(); }

    std::optional<TerritoryScene> _scene;
};

TEST_F(CollisionServiceTest, ZonesOutliveARebuildOfTheArena) {
    Zone& zone = _scene->AddZone(1, Shapes::Box(0, 0, 10, 10));
    _scene->Arena->GenerateNewLevel(Shapes::Box(-80, -80, 80, 80));
    EXPECT_EQ(_scene->Zones->GetZoneFromPoint({5, 5}), &zone);

    zone.Die();
    // The rebuild must keep a living zone, while a dead one has to leave the collision world as
    // well.
    EXPECT_FALSE(Service().OverlapPoint({5, 5}));
}

TEST_F(CollisionServiceTest, OnlyBotsTrailsBlockThePathGraphAndOnlyWhileTheyLast) {
    Service().World()->AppendSegment(1, {-20, 10}, {20, 10});
    for (float x = -20.f; x < 20.f; ++x) {
        Service().World()->AppendSegment(2, {x, -10}, {x + 1, -10});
    }
    _scene->Arena->RefreshPathfinding();
    const GridGraph& graph = _scene->Arena->GetPathfinder().Graph();
    // The way up crosses the player's trail at y = 10, the way down the bot's at y = -10.
    EXPECT_TRUE(graph.HasLineOfSight({0, 0}, {0, 20}));
    EXPECT_FALSE(graph.HasLineOfSight({0, 0}, {0, -20}));

    Service().ResetTrail(2);
    RunFrames(8);
    // The sweep runs past both ends of the cleared trail, which spanned -20 to 20, to catch places
    // left blocked around them.
    for (float x = -24.f; x < 24.f; ++x) {
        EXPECT_TRUE(graph.HasLineOfSight({x, 0}, {x, -20})) << x;
    }
}

TEST_F(CollisionServiceTest, AClearedBotTrailIsLookedAtAgainAFewPlacesAFrameEachOnce) {
    CollisionWorld world(IntAABB{{-10, -10}, {10, 10}}, CollisionWorld::DefaultCellSize,
                         CollisionWorld::DefaultTrailEdgeRadius);
    NavGraphController graph(world);
    graph.EnsureGraph(/*rescan=*/false);
    ASSERT_TRUE(graph.BlocksTrails());

    // Twice round a ring of 20 places, so that every place is met four times.
    const auto place = [](int i) {
        // Taking the remainder first gives both laps identical points, so a place met again can be
        // recognised as the same one.
        const float angle = static_cast<float>(i % 20) * std::numbers::pi_v<float> / 10.f;
        return Vector2(std::cos(angle), std::sin(angle)) * 10.f;
    };
    for (int i = 0; i < 40; ++i) {
        world.AppendSegment(1, place(i), place(i + 1));
        world.AppendSegment(2, place(i), place(i + 1));
    }
    graph.QueueRescanOfTrail(1);
    EXPECT_EQ(graph.QueuedRescanCount(), 0u) << "the local player's trail never blocks the graph";
    graph.QueueRescanOfTrail(2);
    // Each drain takes up to eight places: 20, 12, 4, then the last four. The 40 segments queue
    // only 20 places because repeats are dropped.
    for (const std::size_t left : {20u, 12u, 4u, 0u}) {
        EXPECT_EQ(graph.QueuedRescanCount(), left);
        graph.DrainRescans();
    }
}

TEST_F(CollisionServiceTest, TriggersSenseEachOtherAtTheirWorldSize) {
    auto& mine = Node::Create("Mine").Add<CustomCircleTrigger>();
    mine.CategoryBits = CollisionCategory::Mine;
    mine.Owner().SetPosition2D({3, 0});
    auto& sweeper = Node::Create("Sweeper").Add<CustomCircleTrigger>();
    sweeper.MaskBits = CollisionCategory::Mine;
    int contacts = 0;
    // Any contact other than the mine adds 100, so a wrong partner cannot pass for the right one.
    sweeper.Entered.Subscribe([&](const TriggerContact& contact) { contacts += contact.Other == &mine ? 1 : 100; });
    sweeper.Exited.Subscribe([&](const TriggerContact&) { --contacts; });

    RunSeconds(0.1f);
    EXPECT_EQ(contacts, 0);
    // The two are 3 apart and do not meet at scale 1. Only the node's scale changes, so the circle
    // has to follow it.
    sweeper.Owner().SetLocalScale({2, 6, 1});
    RunSeconds(0.1f);
    EXPECT_EQ(contacts, 1);
    // Disabling a trigger that is being touched has to give the other one its exit.
    mine.SetEnabled(false);
    RunSeconds(0.1f);
    EXPECT_EQ(contacts, 0);
}

} // namespace
} // namespace Corvel
