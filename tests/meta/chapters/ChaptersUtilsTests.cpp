/*
 * Pins down the arithmetic behind the chapter road: what each level costs, the outline of the
 * stadium and how full a level's bar looks. The functions under test are plain calculations that
 * share no state, so the cases can run in any order.
 */
#include "engine/math/Polygon.h"
#include "meta/chapters/ChaptersUtils.h"
#include "meta/chapters/ui/ChaptersLevelPanelView.h"

#include <gtest/gtest.h>

#include <numeric>

namespace Corvel {
namespace {

TEST(ChaptersThresholds, TheDefaultRoadCostsTwoHundredAndFiftyGrowingLevelByLevel) {
    const std::vector<int> expected{4, 4, 5, 6, 6, 8, 9, 9, 11, 12, 12, 14, 15, 16, 17, 18, 19, 21, 21, 23};
    // The levels grow unevenly, yet add up to exactly 250, because the running total is rounded
    // and each level takes the difference from the one before. Rounding every level by itself
    // could miss the total.
    const std::vector<int> thresholds = ChaptersUtils::ComputeThresholds(20, 250.f, 1.2f, 3.f);
    EXPECT_EQ(thresholds, expected);
    EXPECT_EQ(std::accumulate(thresholds.begin(), thresholds.end(), 0), 250);
}

TEST(ChaptersThresholds, EdgesOfTheRoad) {
    struct Case {
        int levels;
        float total;
        float exponent;
        float base;
        int expectedSum;
    };
    // A running total of 12.5 rounds to 12, and 13.5 to 14: halves go to the even neighbour.
    const Case cases[] = {{1, 12.5f, 1.f, 1.f, 12},
                          {1, 13.5f, 1.f, 1.f, 14},
                          {3, 13.5f, 1.f, 1.f, 14},
                          {1, 37.f, 2.f, 3.f, 37},
                          {5, 10.f, 1.f, 4.f, 10}};
    // Each case checks the number of levels and their sum only. Three levels sharing 13.5 still
    // come to 14, the rounded total, however it is split among them.
    for (const Case& each : cases) {
        const std::vector<int> thresholds =
            ChaptersUtils::ComputeThresholds(each.levels, each.total, each.exponent, each.base);
        ASSERT_EQ(thresholds.size(), static_cast<std::size_t>(each.levels));
        EXPECT_EQ(std::accumulate(thresholds.begin(), thresholds.end(), 0), each.expectedSum)
            << each.levels << " levels for " << each.total;
    }
    EXPECT_TRUE(ChaptersUtils::ComputeThresholds(0, 250.f, 1.2f, 3.f).empty());
    EXPECT_TRUE(ChaptersUtils::ComputeThresholds(-3, 250.f, 1.2f, 3.f).empty()) << "a negative count is no road";
    // A single level takes the whole total, whatever the exponent and the base.
    EXPECT_EQ(ChaptersUtils::ComputeThresholds(1, 250.f, 1.2f, 3.f), std::vector<int>{250});
}

// Two half circles of radius 60 are joined by straights of 58.5. Points 1 to 189 make one half
// turn in 188 steps, and 190 to 377 with the first point make the other. The area is pi * 60 * 60
// + 120 * 58.5, about 18330, and the tolerance of 5 allows for the arcs being made of short
// straight edges.
TEST(ChaptersStadium, IsARunningTrackOfThreeHundredAndSeventyEightPoints) {
    const std::vector<Vector2>& shape = ChaptersUtils::ArenaShape();
    ASSERT_EQ(shape.size(), 378u);
    EXPECT_EQ(shape.front(), Vector2(138.f, 107.25f));
    EXPECT_EQ(shape[1], Vector2(138.f, 48.75f));
    EXPECT_EQ(shape[2], Vector2(137.99f, 47.75f));
    EXPECT_EQ(shape[4], Vector2(137.92f, 45.74f));
    EXPECT_EQ(shape[189], Vector2(18.f, 48.75f));
    EXPECT_EQ(shape[190], Vector2(18.f, 107.25f));
    EXPECT_EQ(shape.back(), Vector2(137.99f, 108.25f));
    EXPECT_NEAR(std::abs(PolygonSignedArea(shape)), 18329., 5.);
    EXPECT_LT(PolygonSignedArea(shape), 0.) << "clockwise";
}

// A level barely begun shows more than its share, 0.0884 for 1 of 100, and one at 99.95 already
// shows full, while the middle stays true at 0.5. A threshold of 0 gives an empty bar instead of a
// division by zero.
TEST(ChaptersLevelPanel, ABarKeepsItsEndsForLevelsBarelyStartedOrNearlyDone) {
    struct Case {
        float points;
        int threshold;
        float fill;
    };
    const Case cases[] = {{0.f, 100, 0.f},    {1.f, 100, 0.0884f}, {50.f, 100, 0.5f},
                          {99.95f, 100, 1.f}, {100.f, 100, 1.f},   {3.f, 0, 0.f}};
    for (const Case& each : cases) {
        EXPECT_NEAR(ChaptersLevelPanelView::FillFor(each.points, each.threshold), each.fill, 1e-4f)
            << each.points << " of " << each.threshold;
    }
}

} // namespace
} // namespace Corvel
