/*
 * Checks the geometry that the simulation stands on: inside tests, the bridge to the clipper, the
 * grid of path edges and the arena shapes. Where a grid speeds up a question, its answer is
 * compared with a plain walk over the outline or with a hit worked out by hand. Rounding, order
 * within a cell and degenerate outlines are pinned too.
 */
#include "online/simulation/arena/ArenaAccelerationGrid.h"
#include "online/simulation/arena/ArenaGeometry.h"
#include "online/simulation/arena/CircularArena.h"
#include "online/simulation/arena/PolygonArena.h"
#include "online/simulation/geometry/LockstepClipper.h"
#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/paths/PathsGrid.h"
#include "online/simulation/support/SimulationTest.h"

namespace Corvel::Simulation {
namespace {

using Geometry = SimulationTest;

// A U open at the top: a 30 by 30 square less a notch from x 6 to 24 above y 6. Its area is 900 -
// 432 = 468 and its centroid lies near (15, 12.2), in the notch and so outside the shape.
const PointList Horseshoe{{0, 0}, {30, 0}, {30, 30}, {24, 30}, {24, 6}, {6, 6}, {6, 30}, {0, 30}};

TEST_F(Geometry, TheTwoInsideTestsDifferOnlyOnEdges) {
    const PointList square = Box(0, 0, 1, 1);
    // The four points lie on the left, top, right and bottom edge in turn. ContainsPoint takes
    // them all, while the fast test takes only those on the right and the bottom.
    for (const auto [point, isFastInside] : {std::pair<FixedVector2, bool>{{0, 0.5_fx}, false},
                                             {{0.5_fx, 1}, false},
                                             {{1, 0.5_fx}, true},
                                             {{0.5_fx, 0}, true}}) {
        EXPECT_TRUE(ZoneUtils::ContainsPoint(square, point));
        EXPECT_EQ(ZoneUtils::IsPointInsideFast(square, point), isFastInside);
    }
    EXPECT_FALSE(ZoneUtils::ContainsPoint(Horseshoe, *ZoneUtils::TryCalculatePolygonCentroid(Horseshoe)));
    // Where the centroid is no use, a point that does lie inside must still be found.
    EXPECT_TRUE(ZoneUtils::TryFindInteriorPoint(Horseshoe));
}

TEST_F(Geometry, TheClipperBridgeRoundsSimplifiesAndOrients) {
    using namespace LockstepClipper;
    // The values fit 10000 clipper units to 65536 raw ones: 2048 gives 312.5 and 6144 gives 937.5.
    // Halves go to the even neighbour, so one rounds down and the other up.
    EXPECT_EQ(FPToP64Component(Fixed::FromRaw(2048)), 312) << "312.5 goes to the even side";
    EXPECT_EQ(FPToP64Component(Fixed::FromRaw(6144)), 938);
    // The way back rounds to the nearest: -3 * 6.5536 = -19.66, which becomes -20.
    EXPECT_EQ(P64ComponentToFP(-3).Raw, -20);

    // The second point stands off the line from (0, 0) to (4, 0) by the bump. At 0.01 it is
    // dropped, leaving the four corners; at 0.03 it is kept.
    for (const auto [bump, kept] : {std::pair(0.01_fx, 4u), std::pair(0.03_fx, 5u)}) {
        Path64 path = FixedVector2ToPoints64(PointList{{0, 0}, {2, -bump}, {4, 0}, {4, 4}, {0, 4}});
        SimplifyPath(path);
        EXPECT_EQ(path.size(), kept);
    }

    // Top and bottom are swapped, which reverses the winding. The three boxes cover 4 by 2 = 8
    // only if this one counts as ground like the others.
    const PointList clockwise = Box(1, 2, 3, 0);
    EXPECT_EQ(ZoneUtils::CalculatePolygonArea(
                  Points64ToFixedVector2(Union(Box(0, 0, 2, 2), clockwise, Box(2.5_fx, 0, 4, 2)))),
              8);
    EXPECT_TRUE(Union({}, {}).empty());
    // A clip that misses gives no result at all, so a caller can tell "nothing cut" from "cut away
    // whole".
    EXPECT_FALSE(DifferenceAll(clockwise, FixedVector2ToPoints64(Box(5, 5, 6, 6))));
    EXPECT_EQ(DifferenceAll(Box(0, 0, 9, 1), FixedVector2ToPoints64(Box(4, -1, 5, 2)))->size(), 2u);
}

TEST_F(Geometry, ThePathsGridReportsEachEdgeOnceAndFollowsReplacement) {
    const Entity owner{1, 1};
    PathsGrid grid(/*arePathsClosed=*/true);
    grid.AddPath(owner);
    grid.AddPoints(owner, Box(-10, -10, 10, 10));
    std::vector<CircleEdgeOverlap> overlaps;
    std::vector<EdgeIntersect> crossings;
    // The edges lie 10 from the centre, so a radius of 11 reaches all four. Each runs through many
    // cells but may be reported only once.
    grid.Edges().FindCircleOverlaps({{}, {}, 11}, overlaps);
    EXPECT_EQ(overlaps.size(), 4u);
    EXPECT_FALSE(grid.Edges().FindCircleOverlaps({{}, {}, 11}, overlaps, {.Excluded = owner}));
    EXPECT_FALSE(grid.Edges().FindEdgeIntersects({{}, {-5, 10}, {5, 10}}, crossings)) << "collinear";
    // The line climbs 1 for every 2 across, so it meets the right edge, x = 10, at y = 5.
    ASSERT_TRUE(grid.Edges().FindEdgeIntersects({{}, {0, 0}, {20, 10}}, crossings));
    EXPECT_EQ(crossings.front().ContactPoint, (FixedVector2{10, 5}));

    // Adding points to a path that has some replaces them. The far point is pulled in to the
    // world's limit, and the old right edge must be gone, so the small circle around (10, 0) finds
    // nothing.
    grid.AddPoints(owner, {{-10, -10}, {10, -10}, {200, 0}, {10, 10}, {-10, 10}});
    EXPECT_EQ(grid.GetPoints(owner)[2].X, EdgeGrid::WorldExtents);
    EXPECT_FALSE(grid.Edges().FindCircleOverlaps({{}, {10, 0}, 1}, overlaps));
    grid.TryRemovePath(owner);
    EXPECT_FALSE(grid.Edges().FindCircleOverlaps({{}, {}, 200}, overlaps));
}

// The order within a cell decides which edge a head meets first. Rebuilding the cells from the paths would give the
// order in which they were read, not the one that removals left behind.
TEST_F(Geometry, ARestoredPathsGridKeepsTheOrderOfEachCell) {
    PathsGrid grid(/*arePathsClosed=*/true);
    for (int index = 1; index <= 3; ++index) {
        const Entity owner{static_cast<std::uint32_t>(index), 1};
        grid.AddPath(owner);
        grid.AddPoints(owner, Box(-1 - index, -1, 1 + index, 1));
    }
    // Removing the first owner and adding it again moves its edges behind others in the shared
    // cells. Owner order and cell order now differ, which the restore has to reproduce.
    grid.TryRemovePath({1, 1});
    grid.AddPath({1, 1});
    grid.AddPoints({1, 1}, Box(-1, -1.5_fx, 1, 1.5_fx));

    Lockstep::ByteWriter writer;
    grid.Write(writer);
    const Lockstep::Bytes bytes = writer.Take();
    PathsGrid restored(/*arePathsClosed=*/true);
    Lockstep::ByteReader reader(bytes);
    restored.Read(reader);
    reader.RequireEnd();

    const GridCellId cell = EdgeGrid::GetCellCoords({0, 0});
    const auto before = grid.Edges().EdgesIn(cell);
    const auto after = restored.Edges().EdgesIn(cell);
    ASSERT_GE(before.size(), 3u);
    EXPECT_NE(before.front().Owner, (Entity{1, 1})) << "the fixture should leave the cell out of owner order";
    EXPECT_TRUE(std::ranges::equal(before, after));

    std::vector<EdgeIntersect> found;
    std::vector<EdgeIntersect> foundAfter;
    // The upright line crosses the top and the bottom of three nested boxes, which makes six hits.
    grid.Edges().FindEdgeIntersects({{}, {0, -3}, {0, 3}}, found);
    restored.Edges().FindEdgeIntersects({{}, {0, -3}, {0, 3}}, foundAfter);
    ASSERT_EQ(found.size(), 6u);
    for (std::size_t index = 0; index < found.size(); ++index) {
        EXPECT_EQ(found[index].OtherEdge.Owner, foundAfter[index].OtherEdge.Owner);
    }
}

TEST_F(Geometry, APolygonArenasGridAgreesWithLookingAtEveryEdge) {
    // The centre is given, in the bottom bar of the U, because the centroid would fall into the
    // notch.
    PolygonArena arena(Horseshoe, FixedVector2{15, 3});
    arena.ScaleTo(40);
    const ArenaInsideMask mask = arena.BuildInsideMask(1);
    // An ASSERT inside the lambda returns from the lambda only, so after a failure the walk goes
    // on with the next cell.
    IntBounds::Around({15, 15}, 25).ForEach([&](GridCellId cell) {
        const FixedVector2 point{cell.X + 0.5_fx, cell.Y + 0.5_fx};
        const Fixed distance = Sqrt(ZoneUtils::DistanceSquaredToOutline(arena.Points(), point));
        ASSERT_EQ(arena.Contains(point), ZoneUtils::ContainsPoint(arena.Points(), point));
        ASSERT_EQ(mask.Contains(cell), arena.Contains(point));
        ASSERT_NEAR(arena.DistanceToBoundary(point).AsFloat(), distance.AsFloat(), 0.002f);
        // The comparison is strict: a point exactly at the distance is not farther.
        ASSERT_FALSE(arena.IsFartherThan(point, distance));
        // Coming in from outside costs the distance plus the 0.5 margin; 0.1 is left for rounding
        // and corners.
        ASSERT_LT(Distance(arena.ClampInside(point, 0.5_fx), point), distance + 0.6_fx);
    });
}

TEST_F(Geometry, DegenerateOutlinesAnswerWithoutDividingByNothing) {
    EXPECT_EQ(ArenaGeometry::Centroid({}), FixedVector2{});
    EXPECT_EQ(ArenaGeometry::Centroid(PointList{{2, 4}, {4, 4}}), (FixedVector2{3, 4}));
    for (const PointList& outline : {PointList{}, PointList{{5, 5}}, PointList{{5, 5}, {5, 5}}}) {
        const ArenaAccelerationGrid grid(outline, 1);
        EXPECT_FALSE(grid.Contains({5, 5}));
        // With fewer than two points there is no edge, and the query point itself comes back. Two
        // equal points make an edge without length at (5, 5), which is still the nearest place.
        const FixedVector2 expected = outline.size() < 2 ? FixedVector2{1, 1} : FixedVector2{5, 5};
        EXPECT_EQ(grid.ClosestBoundaryPoint({1, 1}).Point, expected);
    }
    // A hair from the wall, the way in is still the way from the wall to the point.
    const WallPoint wall{{0, 0}, {0, 1}};
    const WallDistance close = ArenaGeometry::DistanceToWall({Fixed::FromRaw(0), Fixed::FromRaw(40)}, true, wall);
    EXPECT_EQ(close.InwardNormal, (FixedVector2{0, 1}));
    const WallDistance side = ArenaGeometry::DistanceToWall({Fixed::FromRaw(40), Fixed::FromRaw(0)}, true, wall);
    EXPECT_EQ(side.InwardNormal, (FixedVector2{1, 0})) << "not the wall's normal";
}

TEST_F(Geometry, ArenasResampleAndReportWhatIsWrongWithThem) {
    CircularArena circle;
    // The point lies a hair below the axis, just before the outline closes. The nearest vertex is
    // the first, so the index has to wrap.
    EXPECT_EQ(circle.TryFindNearestBoundaryVertex({30, -0.01_fx}), 0u);
    circle.ScaleTo(60);
    EXPECT_EQ(circle.Points().size(), 236u);
    circle.ScaleTo(0);
    EXPECT_TRUE(TakeError("Cannot scale"));

    const PolygonArena hollow(Horseshoe);
    hollow.ValidateArena();
    EXPECT_TRUE(TakeError("falls outside"));
    // From the centroid in the notch, a ray straight up leaves through the open top and meets no
    // wall. The bounding radius is the fallback, reported as an error.
    EXPECT_EQ(hollow.BoundaryDistanceFromCenter(FixedVector2::Up()), hollow.BoundingRadius());
    EXPECT_TRUE(TakeError("missed"));
    // The first and third edges cross at (2, 2), like a bow tie.
    EXPECT_FALSE(ArenaGeometry::IsSimplePolygon(PointList{{0, 0}, {4, 4}, {4, 0}, {0, 4}}));
}

} // namespace
} // namespace Corvel::Simulation
