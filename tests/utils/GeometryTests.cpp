/*
 * Pins the results of the geometry helpers on shapes small enough to work out by hand, mostly a
 * square of side 2. Order matters as much as position, since points are compared index by index.
 */
#include "support/EngineTest.h"
#include "utils/geometry/FastDistanceUtils.h"
#include "utils/geometry/SplineUtils.h"
#include "utils/geometry/TriangularGrid.h"
#include "utils/geometry/VectorExtends.h"

namespace Corvel {
namespace {

using GeometryHelpers = EngineTest;
using Points = std::vector<Vector2>;

// The size is asserted first, which leaves the helper before an index can run past the shorter
// list.
void ExpectPoints(const Points& actual, const Points& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_LT(Distance(actual[i], expected[i]), 0.002f) << i;
    }
}

const Points Square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};

TEST_F(GeometryHelpers, CirclesRectanglesAndCones) {
    using namespace VectorExtends;
    EXPECT_EQ(ArraySizeForCirclePoints(2.f), 18);
    // An infinite radius still gives a finite count.
    EXPECT_EQ(ArraySizeForCirclePoints(Math::Infinity), 15);
    EXPECT_EQ(GetArraySizeForConePoints(0.5f, 7.f), 288);
    // Points start on the x axis and run clockwise.
    ExpectPoints(GetCirclePoints({}, 1.f, 4), {{1, 0}, {0, -1}, {-1, 0}, {0, 1}});
    ExpectPoints(GetSegmentRectangle({0, 0}, {2, 0}, 1.f), {{0, 1}, {2, 1}, {2, -1}, {0, -1}});
    EXPECT_TRUE(GetSegmentRectangle({1, 1}, {1, 1}, 1.f).empty());

    Points points;
    // A 90 degree cone along x has its rim at 45, 0 and -45 degrees, with the apex last. The
    // circle of no points that follows logs a message and leaves the list as it was.
    GetConePointsNonAlloc(points, 3, 2, {}, {5, 0}, 90.f, 0.f, 1.f);
    GetCirclePointsNonAlloc(points, 0, {}, 1.f);
    ExpectPoints(points, {{0.707f, 0.707f}, {1, 0}, {0.707f, -0.707f}, {0, 0}});
    EXPECT_TRUE(WasLogged("circle of 0 point"));

    EXPECT_EQ(TransformShapePointsNonAlloc(Square, {10, 10}, 0.5f, points), 4);
    // Half scale turns the side of 2 into 1, and opposite corners average to the new centre.
    EXPECT_NEAR(Distance(points[0], points[1]), 1.f, 0.001f);
    ExpectPoints({(points[0] + points[2]) / 2.f}, {{10, 10}});
}

TEST_F(GeometryHelpers, OutlinesAreSmoothed) {
    Points points;
    // One sample per edge falls halfway along it. For the first edge y = (-2 + 0 + 0 - 2) / 16 =
    // -0.25, so the curve bulges outwards.
    SplineUtils::SampleClosedCatmullRom(Square, points, 1);
    ExpectPoints(points, {{1, -0.25f}, {2.25f, 1}, {1, 2.25f}, {-0.25f, 1}});
    SplineUtils::SampleClosedCatmullRom(Points(3), points, 4);
    ExpectPoints(points, Points(12));
    SplineUtils::InsertClosedMidpoints(Square, points, 2);
    ExpectPoints(points, {{0, 0}, {2, 0}, {2, 1}, {2, 2}, {0, 2}, {0, 1}});
    // Two points make no outline, so the list is emptied of its earlier contents.
    SplineUtils::InsertClosedMidpoints(Points(2), points, 1);
    EXPECT_TRUE(points.empty());
}

TEST_F(GeometryHelpers, TheGridStaggersItsRows) {
    const TriangularGrid grid({0.f, 0.f, 10.f, 10.f}, 2.f);
    EXPECT_EQ(Vector2Int(grid.MaxRows(), grid.MaxCols()), Vector2Int(10, 5));
    // Odd rows are shifted by half a step, so x = 0.5 lies before the first point of row 1 and
    // gives column -1.
    EXPECT_EQ(grid.ComputePosition(1, 0), Vector2(1.f, 1.f));
    EXPECT_EQ(grid.WorldToCol(0.5f, 1), -1);
    EXPECT_EQ(TriangularGrid::GetLowerRowNeighbors({3, 2})[1], (GridKey{2, 3}));
    EXPECT_EQ(TriangularGrid::GetUpperRowNeighbors({4, 2})[0], (GridKey{5, 1}));
    EXPECT_EQ((GridKey{1, 2}.Hash()), 399);
}

TEST_F(GeometryHelpers, FastDistancesKeepTheirExactApproximation) {
    // The squared distance 4 times an approximate inverse root of 0.49959 gives about 1.998, not
    // 2.
    EXPECT_NEAR(FastDistanceUtils::FastDistanceFrom(Square[0], Square[1]), 4.f * 0.49959f, 0.00003f);
    EXPECT_EQ(FastDistanceUtils::FastDistanceFrom(Axis::Up, Axis::Up), 0.f);
    // Corners 2 and 3 are equally far away, and the first one wins.
    EXPECT_EQ(FastDistanceUtils::FastFindFarthestIndexFrom(Square, {1, 0}), 2);
    EXPECT_EQ(FastDistanceUtils::FastFindFarthestIndexFrom({}, {1, 0}), -1);
}

} // namespace
} // namespace Corvel
