/*
 * Drives a collision world directly, without a scene, in steps of one second. Trail hits and
 * trigger events are written as short words into one log, and head poses are kept by owner, so a
 * test sets up heads, trails and triggers, steps, and compares text or positions. Since the log is
 * a single string, the order of events is compared too. The expected positions rest on a head
 * radius of 0.75.
 */
#include "gameplay/territory/collision/CollisionWorld.h"

#include "support/EngineTest.h"
#include "support/Shapes.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

constexpr IntAABB Cells{{-15, -15}, {15, 15}};
constexpr float Radius = CollisionWorld::DefaultHeadRadius;

class CollisionWorldTest : public EngineTest {
protected:
    CollisionWorldTest() {
        _world.SetHeadSimulationEnabled(true);
        _world.HeadMoved.Subscribe([this](HeadPose pose) { _poses[pose.OwnerId] = pose; });
        // "1x2" means that head 1 entered the trail of owner 2.
        _world.TrailEnter.Subscribe(
            [this](TrailEnterHit hit) { _log += fmt::format("{}x{} ", hit.HeadOwner, hit.TrailOwner); });
        _world.TriggerEnter.Subscribe([this](TriggerPair pair) { Note('+', pair); });
        _world.TriggerExit.Subscribe([this](TriggerPair pair) { Note('-', pair); });
    }

    // "7+4:2" reads: trigger 7 was entered by something of category 4 that belongs to 2. A minus
    // marks the exit.
    void Note(char sign, TriggerPair pair) {
        _log += fmt::format("{}{}{}:{} ", pair.Trigger, sign, pair.Kind, pair.Other);
    }

    void AddHead(int owner, Vector2 position, Vector2 velocity = {}) {
        _world.RegisterHead(owner, Radius);
        _world.SetHeadRadii(owner, Radius, Radius, Radius);
        _world.TeleportHead(owner, position);
        _world.SetHeadVelocity(owner, velocity);
    }

    /// Steps of a second, so that a velocity is a distance. Answers the events since the last call.
    std::string Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            _world.Tick(1.f);
            // Triggers are sensed after the tick, when heads have moved and the handlers of trail
            // hits may already have removed some.
            _world.SenseTriggers();
        }
        return std::exchange(_log, {});
    }

    void ExpectAt(int owner, Vector2 position) {
        // An owner that never reported a pose gets a default one here, so a missing event shows up
        // as a wrong position unless the default is what the test expects.
        EXPECT_LT(Distance(_poses[owner].Position, position), 1e-3f) << owner;
    }

    CollisionWorld _world{Cells, CollisionWorld::DefaultCellSize, CollisionWorld::DefaultTrailEdgeRadius};
    std::map<int, HeadPose> _poses;
    std::string _log;
};

TEST_F(CollisionWorldTest, ATrailIsEnteredOncePerTouchEvenWhenCrossedInOneStep) {
    _world.AppendSegment(2, {0, -9}, {0, 0});
    _world.AppendSegment(2, {0, 0}, {0, 9});
    AddHead(1, {-5, 0}, {10, 0});
    // The head goes from x = -5 to 5 over the joint of two segments: one hit, not none and not
    // two.
    EXPECT_EQ(Step(), "1x2 ");
    _world.SetHeadVelocity(1, {-5, 0});
    // It had left the trail at x = 5, so stopping on it at x = 0 is a new touch. Standing there
    // afterwards reports nothing.
    EXPECT_EQ(Step(), "1x2 ");
    _world.SetHeadVelocity(1, {});
    EXPECT_EQ(Step(3), "");

    _world.ResetOwner(2);
    _world.AppendSegment(2, {0, -1}, {0, 1});
    _world.AppendSegment(1, {-1, 0}, {1, 0});
    // Resetting owner 2 also ends the old touch, so the new trail under the resting head counts
    // again. A head enters its own trail as well.
    EXPECT_EQ(Step(2), "1x1 1x2 ");

    AddHead(3, {-5, 0}, {10, 0});
    // With its first two radii at 0 the head crosses the trail unnoticed, although the third is
    // set.
    _world.SetHeadRadii(3, 0.f, 0.f, Radius);
    EXPECT_EQ(Step(), "");
}

TEST_F(CollisionWorldTest, QueriesSeeTrailsAsBandsAndZonesAsPolygons) {
    _world.AppendSegment(3, {-30, 2}, {30, 2});
    _world.AppendSegment(1, {-30, -2}, {0, -2});
    _world.AppendSegment(1, {0, -2}, {1, -3});
    std::vector<CollisionHit> hits;
    // The bands reach 0.5 to each side, so a radius of 1.5 just touches the trails 2 away. Owner 1
    // has two segments in reach but gives one hit.
    ASSERT_EQ(_world.QueryTrailOverlapCircle({}, 1.5f, hits, TrailOwnerFilter::All), 2);
    EXPECT_EQ(hits[0].OwnerId, 1);
    EXPECT_EQ(hits[1].ContactPoint, Vector2(0, 2));
    EXPECT_EQ(_world.QueryTrailOverlapCircleFirst({}, 5.f, TrailOwnerFilter::Bots)->OwnerId, 3);
    // This query measures to the middle line, so 1.9 falls short of 2.
    EXPECT_FALSE(_world.TrailOverlapsCircle({}, 1.9f));
    EXPECT_FALSE(_world.TrailOverlapsCircle({0, -2}, 1.f, std::array{1}));

    // From y = 20 to the trail at y = 2 are 18 units, less the cast's radius of 1 and the band's
    // 0.5. The direction's length of 3 does not count.
    EXPECT_FLOAT_EQ(_world.QueryTrailCast({-9, 20}, {0, -3}, 40.f, 1.f, TrailOwnerFilter::All)->Distance, 16.5f);
    EXPECT_EQ(_world.QueryTrailCast({-9, 20}, {0, -1}, 40.f, 0.f, TrailOwnerFilter::LocalPlayer)->OwnerId, 1);
    EXPECT_FALSE(_world.QueryTrailCast({}, {}, 40.f, 0.f, TrailOwnerFilter::All));

    _world.RebuildZone(4, Shapes::Blob({}, 5.f, 12));
    EXPECT_EQ(_world.OverlapPoint({1, 1})->OwnerId, 4);
    // The point is within the blob's bounding square but about 6.4 from its centre, outside the
    // radius of 5.
    EXPECT_FALSE(_world.IsPointInZone({4.5f, 4.5f}, 4));
    _world.RemoveZone(4);
    EXPECT_FALSE(_world.OverlapPoint({1, 1}));
}

TEST_F(CollisionWorldTest, TheGridFindsWhatAFullSearchFinds) {
    RandomStream random(4);
    EdgeGridWorld grid(Cells, 4.f);
    std::vector<Edge> edges;
    for (int i = 0; i < 200; ++i) {
        const Vector2 start = random.InsideUnitCircle() * 45.f;
        edges.push_back({i % 5, start, start + random.InsideUnitCircle() * 12.f});
        grid.AddEdge(edges.back());
    }
    grid.RemoveEdgesByOwner(2);
    std::vector<CircleEdgeOverlap> found;
    for (int i = 0; i < 100; ++i) {
        // Edges stay within 57 units of the origin, while searches start up to 70 away and so also
        // from beyond the grid.
        const Vector2 start = random.InsideUnitCircle() * 70.f;
        const Vector2 end = start + random.InsideUnitCircle() * 9.f;
        const float radius = random.Range(0.f, 9.f);
        grid.FindCapsuleEdgeOverlap(start, end, radius, found);
        // Comparing counts also catches an edge reported twice because it spans several cells.
        ASSERT_EQ(std::ssize(found), std::ranges::count_if(edges, [&](const Edge& edge) {
                      const float distanceSq = NearestBetweenSegments(start, end, edge.Start, edge.End).DistanceSq;
                      return edge.OwnerId != 2 && distanceSq <= radius * radius;
                  }));
    }
    EXPECT_THROW(EdgeGridWorld(Cells, 0.f), std::out_of_range);
}

TEST_F(CollisionWorldTest, LeavingTheGridIsReportedOncePerOwnerUntilAReset) {
    for (const bool isReported : {true, false}) {
        _world.AppendSegment(2, {}, {500, 0});
        EXPECT_EQ(TakeError("extends outside the grid"), isReported);
    }
    // A reset forgets which owners were reported.
    _world.Reset(Cells);
    _world.AppendSegment(2, {}, {500, 0});
    EXPECT_TRUE(TakeError("Edge 0 (owner 2"));
}

TEST_F(CollisionWorldTest, HeadsSeparateEvenly) {
    AddHead(1, {0, 0});
    AddHead(2, {1, 0});
    AddHead(3, {0, 9});
    AddHead(4, {0, 9});
    Step();
    // Heads 1 apart overlap by 0.5, and each gives way by half of it. Two on the same spot have no
    // direction between them and part along x, 0.75 each.
    ExpectAt(1, {-0.25f, 0});
    ExpectAt(2, {1.25f, 0});
    ExpectAt(3, {-0.75f, 9});
    ExpectAt(4, {0.75f, 9});
}

TEST_F(CollisionWorldTest, TheBorderHoldsHeadsAndMarksThoseNearIt) {
    _world.SetBorderPolyline(Shapes::Box(-10, -10, 10, 10), 0.05f);
    AddHead(1, {9, 0}, {2, 1});
    AddHead(2, {-9, 0});
    AddHead(3, {0, 40});
    AddHead(4, {});
    Step();
    // Head 1 would reach x = 11 and is held at 10 - 0.75, while its movement along the border goes
    // on. Head 3 started outside and is brought in.
    ExpectAt(1, {9.25f, 1});
    ExpectAt(2, {-9, 0});
    ExpectAt(3, {0, 9.25f});
    // Head 2 is marked without being pushed: being near is enough.
    EXPECT_TRUE(_poses[1].AtBorder && _poses[2].AtBorder && _poses[3].AtBorder && !_poses[4].AtBorder);
}

TEST_F(CollisionWorldTest, ObstaclesKeepHeadsOnTheSideTheyCameFrom) {
    _world.AddObstacleChainSegment(9, {0, 10}, {0, 30}, 0.25f, /*ignoreOwnerId=*/2);
    AddHead(1, {-1.5f, 15}, {2, 0});
    AddHead(2, {-1.5f, 25}, {2, 0});
    _world.AddObstacleShell(1, {}, 5.f, 0.25f, /*ignoreOwnerId=*/5);
    AddHead(3, {3, 0}, {3, 0});
    AddHead(4, {-7, 0}, {3, 0});
    AddHead(5, {0, -3}, {0, -3});
    Step();
    // The wall holds the head at 0.25 + 0.75 from its line. Head 2 is the one this wall ignores
    // and goes through.
    ExpectAt(1, {-1, 15});
    ExpectAt(2, {0.5f, 25});
    // The shell works from both sides: 5 - 1 = 4 for the head inside, and 5 + 1 = 6 for the one
    // outside.
    ExpectAt(3, {4, 0});
    ExpectAt(4, {-6, 0});
    ExpectAt(5, {0, -6});
}

TEST_F(CollisionWorldTest, TriggersReportEachEnterAndExitOnce) {
    using namespace CollisionCategory;
    _world.SetBorderPolyline(Shapes::Box(-20, -20, 20, 20), 0.05f);
    _world.SetTrigger(7, {}, {}, 1.f, CollisionCategory::Head | BotTrail | Border | Mine, Pickup);
    _world.SetTrigger(8, {1, -5}, {1, 5}, 0.2f, None, Mine);
    _world.AppendSegment(1, {-3, 0}, {3, 0});
    _world.AppendSegment(2, {-3, 1}, {3, 1});
    // The player's trail crosses trigger 7 too, but only bots' trails are in its mask. Trigger 8
    // senses nothing itself and is only sensed, as a mine.
    EXPECT_EQ(Step(2), "7+4:2 7+16:8 ");
    _world.RemoveTrigger(8);
    EXPECT_EQ(Step(), "7-16:8 ");

    AddHead(3, {19, 10});
    _world.SetTrigger(7, {19, 10}, {19, 10}, 1.f, CollisionCategory::Head | BotTrail | Border, Pickup);
    // Moving the trigger leaves the trail and meets the head and the border, which is reported
    // with 0 as its owner. The second step adds nothing.
    EXPECT_EQ(Step(2), "7+1:3 7+8:0 7-4:2 ");
    _world.RemoveHead(3);
    _world.Reset(Cells);
    // The removed head still gives its exit, but the reset drops the border contact silently.
    EXPECT_EQ(Step(), "7-1:3 ");
}

TEST_F(CollisionWorldTest, AHeadKilledInAStepEntersNoTriggerAfterwards) {
    _world.AppendSegment(2, {-3, 0}, {3, 0});
    _world.SetTrigger(7, {}, {}, 1.f, CollisionCategory::Head, CollisionCategory::None);
    // The handler removes the head in the middle of the tick, before triggers are sensed at the
    // very spot where it stood.
    _world.TrailEnter.Subscribe([this](TrailEnterHit hit) { _world.RemoveHead(hit.HeadOwner); });
    AddHead(2, {});
    // The trail hit itself is in the log, so only the sign of a trigger entry is searched for.
    EXPECT_EQ(Step(2).find('+'), std::string::npos);
}

} // namespace
} // namespace Corvel
