/*
 * Checks the arena's measurements, its rebuilding and its answers about free room, then the
 * scaling of level outlines. The arena tests start from the scene's square of 100 by 100 units
 * around the origin, which most expected numbers rest on. A rebuild takes time, so tests that need
 * its path graph run the clock first.
 */
#include "engine/navigation/Pathfinder.h"
#include "features/FeatureTest.h"
#include "gameplay/territory/TerritoryScene.h"
#include "gameplay/territory/arena/OrganicLevelShapeModel.h"

namespace Corvel {
namespace {

using Shapes::Box;

// The arena reference points into the scene, so the scene has to be declared, and thereby built,
// before it.
class ArenaTest : public FeatureTest {
protected:
    TerritoryScene _scene;
    PlaygroundView& _arena = *_scene.Arena;
};

TEST_F(ArenaTest, MeasuresSharesWithHalfAPointAdded) {
    EXPECT_FLOAT_EQ(_arena.GetPercent(0.f), 0.5f);
    // 2500 of 10000 is 25, plus 0.5. An area of 9960 would give 100.1 and is cut to 100, while a
    // negative area gives 0 and not the 0.49 of the plain sum.
    EXPECT_FLOAT_EQ(_arena.GetPercent(2500.f), 25.5f);
    EXPECT_EQ(_arena.GetPercent(9960.f), 100.f);
    EXPECT_EQ(_arena.GetPercentUnclamped(-1.f), 0.f);
}

TEST_F(ArenaTest, AnOutlineThatEnclosesNothingGivesTheRoundArena) {
    // No points, two points, and three points on one line: none has an area.
    for (const Shapes::Outline& outline : {Shapes::Outline{}, {{0, 0}, {9, 9}}, {{0, 0}, {5, 5}, {9, 9}}}) {
        _arena.GenerateNewLevel(outline);
        EXPECT_EQ(_arena.Points().size(), 667u);
        EXPECT_NEAR(_arena.Area(), Math::Pi * 100.f * 100.f, 2.f);
    }
}

TEST_F(ArenaTest, RebuildsInQuickSuccessionStillRestoreTheSpawnDelay) {
    _scene.Roster->SecondsSpawnDelay = 7;
    RunSeconds(0.5f);
    // The delay reads 0 while the arena is being built. The second build starts in that state and
    // must bring back 7, not the 0 it finds.
    EXPECT_EQ(_scene.Roster->SecondsSpawnDelay, 0);

    _arena.GenerateNewLevel(Box(100, 0, 140, 20));
    EXPECT_FALSE(_arena.IsReady());
    RunSeconds(1.5f);
    EXPECT_TRUE(_arena.IsReady());
    EXPECT_EQ(_scene.Roster->SecondsSpawnDelay, 7);

    const GridGraph& graph = _arena.GetPathfinder().Graph();
    EXPECT_TRUE(graph.IsWalkable(graph.CellAt({120, 10})));
    EXPECT_FALSE(graph.IsWalkable(graph.CellAt({144, 10})));
}

TEST_F(ArenaTest, AnswersWhereThereIsRoom) {
    _scene.AddZone(2, Box(0, 0, 10, 10));
    // 45 + 5 just touches the edge at 50 and still counts as inside.
    EXPECT_TRUE(_arena.IsCircleInside({45, 0}, 5.f));
    EXPECT_FALSE(_arena.IsCircleInside({45.1f, 0}, 5.f));
    EXPECT_EQ(_arena.GetClosestPointNearPlaygroundBorder({53, 7}, 4.f).value().Point, Vector2(50, 7));
    EXPECT_FALSE(_arena.IsPointNearPlaygroundBorder({0, 0}, 49.f));
    // The point is about 1.41 from the zone's corner: outside the zone, but too near it unless
    // occupied ground is allowed.
    EXPECT_FALSE(_arena.IsPositionAvailable({-1, -1}, 1.f, 2.f, /*canBeOccupied=*/false));
    EXPECT_TRUE(_arena.IsPositionAvailable({-1, -1}, 1.f, 2.f, /*canBeOccupied=*/true));
    EXPECT_FALSE(_arena.GetAvailablePositionAroundTarget({60, 60, 5, 5}, {}, 0.f));
    // Draws along a line on the left or the right edge of the excluded rectangle: only the left one is excluded.
    const Rect excluded{0, -10, 5, 20};
    EXPECT_FALSE(_arena.GetAvailablePositionAroundTarget({0, -5, 0, 10}, excluded, 0.f));
    EXPECT_TRUE(_arena.GetAvailablePositionAroundTarget({5, -5, 0, 10}, excluded, 0.f));
    EXPECT_TRUE(_arena.GetAvailablePositionAroundTarget({0, -5, 0, 10}, {}, 0.f));

    const ZoneManager& roster = *_scene.Roster;
    // A start of radius 3 at x = 12 reaches to x = 9, into the zone that ends at 10. That can be
    // allowed, but a centre inside the zone is refused either way.
    EXPECT_FALSE(roster.IsBotSpawnPositionValid({12, 5}, 3.f, 0.f, 0.f, /*allowZoneOverlapWithExistingZones=*/false));
    EXPECT_TRUE(roster.IsBotSpawnPositionValid({12, 5}, 3.f, 0.f, 0.f, /*allowZoneOverlapWithExistingZones=*/true));
    EXPECT_FALSE(roster.IsBotSpawnPositionValid({5, 5}, 3.f, 0.f, 0.f, /*allowZoneOverlapWithExistingZones=*/true));
}

TEST(OrganicLevelShapeTest, IsScaledCentredAndTurnedCounterClockwise) {
    const Shapes::Outline clockwise{{5, 5}, {5, 7}, {7, 7}, {7, 5}};
    // The square's area is 4 and the country's 16, so lengths grow by the root of 16 / 4, which is
    // 2. The points are also reversed, since the input runs clockwise.
    EXPECT_EQ(OrganicLevelShapeModel(clockwise, Box(0, 0, 2, 8)).Points(),
              (Shapes::Outline{{2, -2}, {2, 2}, {-2, 2}, {-2, -2}}));

    const Shapes::Outline counterClockwise(clockwise.rbegin(), clockwise.rend());
    EXPECT_EQ(OrganicLevelShapeModel(counterClockwise, 4.f).Points(),
              (Shapes::Outline{{1, -1}, {1, 1}, {-1, 1}, {-1, -1}}));
    // Without area there is nothing to scale by: the outline is only moved.
    EXPECT_EQ(OrganicLevelShapeModel(Shapes::Outline{{1, 1}, {3, 3}}, 16.f).Points(),
              (Shapes::Outline{{-1, -1}, {1, 1}}));
    // A country of fewer than three points has no area, and shrinks the outline to the origin.
    EXPECT_EQ(OrganicLevelShapeModel(clockwise, Shapes::Outline{{0, 0}, {1, 1}}).Points(), Shapes::Outline(4, {0, 0}));
}

} // namespace
} // namespace Corvel
