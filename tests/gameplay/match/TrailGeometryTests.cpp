#include "gameplay/match/feedback/TrailHighlight.h"
#include "gameplay/match/player/parts/TerritoryTakeover.h"
#include "gameplay/match/player/parts/TrailRibbon.h"
#include "support/EngineTest.h"

namespace Corvel {
namespace {

using Points = std::vector<Vector2>;
using TrailGeometryTest = EngineTest;

Points Square(Vector2 center, float half) {
    return {center + Vector2(-half, -half), center + Vector2(half, -half), center + Vector2(half, half),
            center + Vector2(-half, half)};
}

/// A straight trail, one unit wide.
struct StraightTrail {
    StraightTrail(Vector2 from, Vector2 to) {
        const int steps = static_cast<int>(Distance(from, to) * 2.f);
        for (int i = 0; i <= steps; ++i) {
            Middle.push_back(Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
            Right.push_back(Middle.back() - Normalized(Perpendicular(to - from)) * 0.5f);
        }
    }

    Points Ribbon(const TrailRoundingOptions& options) const {
        Points ribbon = Middle;
        TrailRibbon::PrepareTrailForDrawing(ribbon, Right, options);
        return ribbon;
    }

    Points Middle;
    Points Right;
};

TEST_F(TrailGeometryTest, ARibbonsEndIsRoundedOnlyWhereThatOpensNoGap) {
    const StraightTrail trail({0.f, 0.f}, {10.f, 0.f});
    EXPECT_NEAR(std::abs(PolygonSignedArea(trail.Ribbon({}))), 11., 0.02);

    const auto firstCorner = [&](float zoneEdge) {
        return trail.Ribbon({.RoundStart = true, .StartZone = Square({zoneEdge - 3.f, 0.f}, 3.f)}).front();
    };
    EXPECT_LT(Distance(firstCorner(0.2f), {-0.5f, 0.5f}), 0.01f) << "reaches into the zone: square";
    EXPECT_LT(Distance(firstCorner(-0.9f), {-1.f, 0.5f}), 0.01f) << "nearly does: stretched";
    EXPECT_LT(Distance(firstCorner(-4.f), {-0.5f, 0.f}), 0.01f) << "far off: rounded";

    const Points cut =
        trail.Ribbon({.RoundEnd = true, .EndSafetyCircleCenter = {10.f, 0.f}, .EndSafetyCircleRadius = 1.f});
    EXPECT_EQ(cut.size(), trail.Ribbon({}).size() - 2);
}

/// The killer drives right from the origin, into the trail of a victim that drives up along x = 12.
class TakeoverTest : public EngineTest {
protected:
    TerritoryTakeover Takeover(DeathReason reason, const DeathOptions& death = {}) const {
        return {{_killerTrail.Middle.back(), _killerZone, _killerTrail.Middle, _killerTrail.Right},
                {_victimTrail.Middle.back(), _victimZone, _victimTrail.Middle, _victimTrail.Right},
                reason,
                death};
    }

    Points _arena = Square({}, 40.f);
    Points _killerZone = Square({}, 3.f);
    Points _victimZone = Square({12.f, -12.f}, 3.f);
    StraightTrail _killerTrail{{2.8f, 0.f}, {11.f, 0.f}};
    StraightTrail _victimTrail{{12.f, -9.2f}, {12.f, 10.f}};
    Points _merged;
};

TEST_F(TakeoverTest, ACutTrailJoinsBothZonesAndLeavesItsHeadEndOut) {
    ASSERT_TRUE(Takeover(DeathReason::hit_trail).Merge(0.5f, _arena, _merged));
    for (const Vector2 point : Points{{0.f, 0.f}, {7.f, 0.f}, {11.6f, 0.f}, {12.f, -5.f}, {12.f, -12.f}}) {
        EXPECT_TRUE(PolygonContains(_merged, point)) << point.x << ", " << point.y;
    }
    EXPECT_FALSE(PolygonContains(_merged, {12.f, 5.f}));
    EXPECT_FALSE(PolygonContains(_merged, {7.f, -5.f}));
}

TEST_F(TakeoverTest, TheCircleAtTheCutStaysInsideTheArena) {
    _arena = {{-40.f, -40.f}, {40.f, -40.f}, {40.f, 0.7f}, {5.f, 0.7f}, {5.f, 40.f}, {-40.f, 40.f}};
    ASSERT_TRUE(Takeover(DeathReason::hit_trail).Merge(0.5f, _arena, _merged));
    EXPECT_FALSE(PolygonContains(_merged, {11.f, 0.85f}));
}

TEST_F(TakeoverTest, ADistantVictimIsTakenOnlyThroughAConnector) {
    _killerTrail = {{2.8f, 0.f}, {5.f, 0.f}};
    _victimZone = Square({12.f, -14.f}, 5.f);
    EXPECT_FALSE(Takeover(DeathReason::bomb_power).IsIntersecting());
    EXPECT_FALSE(Takeover(DeathReason::bomb_power).Merge(0.5f, _arena, _merged)) << "it would move the killer's zone";

    const DeathOptions landing{.TakeoverConnectorStart = Vector2(5.f, 0.f), .TakeoverConnectorEnd = Vector2(12.f, 0.f)};
    ASSERT_TRUE(Takeover(DeathReason::jumping_ramp, landing).Merge(0.5f, _arena, _merged));
    EXPECT_TRUE(PolygonContains(_merged, {9.f, 0.f}));
    EXPECT_TRUE(PolygonContains(_merged, {12.f, -14.f}));
}

/// Where the arena's edge takes part of the killer's zone from the merged outline, the killer keeps the rest only while
/// it is more than half of what it had.
TEST_F(TakeoverTest, AKillKeepsTheKillersZoneOnlyWhereTheArenaLeavesMostOfIt) {
    const std::pair<float, bool> edges[] = {{-2.5f, true}, {-1.f, true}, {1.f, false}};
    for (const auto [edge, isKept] : edges) {
        _arena = {{edge, -40.f}, {40.f, -40.f}, {40.f, 40.f}, {edge, 40.f}};
        EXPECT_EQ(Takeover(DeathReason::hit_trail).Merge(0.5f, _arena, _merged), isKept) << "edge at " << edge;
    }
}

/// A killer's zone of two lobes that touch at a corner: the union parts them, and keeps only the smaller, which the
/// killer's trail leaves from, with the victim's ground. That loses the killer more than half of its zone.
TEST_F(TakeoverTest, AKillersZoneOfTwoTouchingLobesIsNotHeldWholeByTheMerge) {
    // The larger lobe, counter-clockwise too, in edges too short to be the longest.
    Points zone{{0.f, 0.f}, {3.f, 0.f}, {3.f, 3.f}, {0.f, 3.f}};
    const Vector2 corners[] = {{0.f, 0.f}, {-4.5f, 0.f}, {-4.5f, -4.5f}, {0.f, -4.5f}, {0.f, 0.f}};
    for (int side = 0; side < 4; ++side) {
        for (int step = 0; step < 9; ++step) {
            zone.push_back(Lerp(corners[side], corners[side + 1], static_cast<float>(step) / 9.f));
        }
    }
    _killerZone = zone;
    _killerTrail = {{3.f, 1.5f}, {11.f, 1.5f}};
    EXPECT_FALSE(Takeover(DeathReason::hit_trail).Merge(0.5f, _arena, _merged)) << "the larger lobe is left out";
}

/// A victim that has just come back stands in its zone with a trail of one point, whose return point can still lie
/// where it died: its stub is no trail, and the circle at the cut stays the victim's own.
TEST_F(TakeoverTest, AVictimWithoutATrailGivesOnlyItsZone) {
    _victimZone = Square({3.f, -6.f}, 3.f);
    _victimTrail.Middle = {{3.f, -6.f}};
    _victimTrail.Right = {{-30.f, 30.f}};
    ASSERT_TRUE(Takeover(DeathReason::zone_cut).Merge(0.5f, _arena, _merged));
    EXPECT_TRUE(PolygonContains(_merged, {3.f, -6.f}));
    EXPECT_FALSE(PolygonContains(_merged, {-20.f, 20.f}));
    EXPECT_LT(std::abs(PolygonSignedArea(_merged)), 80.);
}

/// A victim that rode a lap round the killer and came back past its first pass is cut on the second: its trail and
/// zone close a ring, and the ground inside it, which nobody enclosed, stays out of the killer's zone.
TEST_F(TakeoverTest, AVictimsLapCutOnItsSecondPassClosesNoGroundInside) {
    StraightTrail lap{{12.f, -9.2f}, {12.f, 10.f}};
    const std::array<Vector2, 5> corners{{{-10.f, 10.f}, {-10.f, -20.f}, {20.f, -20.f}, {20.f, 0.5f}, {11.3f, 0.5f}}};
    for (const Vector2 corner : corners) {
        const StraightTrail leg{lap.Middle.back(), corner};
        lap.Middle.insert(lap.Middle.end(), leg.Middle.begin() + 1, leg.Middle.end());
        lap.Right.insert(lap.Right.end(), leg.Right.begin() + 1, leg.Right.end());
    }
    _victimTrail = lap;
    ASSERT_TRUE(Takeover(DeathReason::hit_trail).Merge(0.5f, _arena, _merged));
    EXPECT_TRUE(PolygonContains(_merged, {7.f, 0.f}));
    EXPECT_FALSE(PolygonContains(_merged, {-5.f, -10.f}));
    EXPECT_LT(std::abs(PolygonSignedArea(_merged)), 200.);
}

TEST_F(TrailGeometryTest, TheHighlightLiesAtTheHitAndNeverAtTheHead) {
    const Points hook{{0.f, 0.f}, {20.f, 0.f}, {20.f, 5.f}, {10.f, 5.f}, {10.f, 0.f}};
    const auto gradient = TrailHighlight::SegmentGradient(hook, {10.f, 0.1f}, 0.35f, 5.f, Colors::Blue, Colors::Red);
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->Evaluate(0.25f), Colors::Red);
    EXPECT_EQ(gradient->Evaluate(0.5f), Colors::Blue);
    EXPECT_EQ(gradient->Evaluate(1.f), Colors::Blue);
    EXPECT_FALSE(TrailHighlight::SegmentGradient(Points{{0.f, 0.f}, {3.f, 0.f}}, {}, 0.35f, 5.f, {}, {}));
}

} // namespace
} // namespace Corvel
