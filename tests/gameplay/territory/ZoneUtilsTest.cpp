/*
 * Tests the outline geometry behind captures, cuts and repairs. Small cases have areas worked out
 * by hand; the larger ones draw outlines from a fixed seed and compare a quick answer with a
 * slower one that is known. Many cases rotate the outline's starting point, because an index that
 * runs over the closing edge is where such code tends to fail. The random tests also count how
 * often each outcome came up, so that they cannot pass by meeting one kind alone.
 */
#include "gameplay/territory/geometry/ZoneUtils.h"

#include "engine/math/OutlineIndex.h"
#include "gameplay/territory/geometry/TrailUtils.h"
#include "gameplay/territory/geometry/VandorClipper.h"
#include "gameplay/territory/geometry/ZoneShapePointUtils.h"
#include "gameplay/territory/zones/IZone.h"
#include "support/EngineTest.h"
#include "support/Shapes.h"

namespace Corvel {
namespace {

using ZoneUtilsTest = EngineTest;
using namespace ZoneUtils;
using Shapes::Box;
using Shapes::Outline;

TEST_F(ZoneUtilsTest, LoopOutlinesReplaceOneArcWhereverTheOutlineStarts) {
    Outline zone{{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}};
    const Outline trail{{10, 2}, {13, 2}, {13, 8}, {10, 8}};
    for (int turn = 0; turn < 8; ++turn) {
        // The base runs from (10, 0) to (10, 10), at 2 and 4 to begin with. The rotation below
        // moves both down by one a turn, and 10 and 12 keep the remainder from going negative.
        const int start = (10 - turn) % 8;
        const int end = (12 - turn) % 8;
        // The larger surface goes with the smaller created area: clockwise adds the bump of 3 by
        // 6, which is 18, while the other way round takes in the whole square as well, 118.
        EXPECT_EQ(ComputeZoneClockwiseSurface(zone, trail, start, end), 108.f);
        EXPECT_EQ(ComputeZoneCounterClockwiseSurface(zone, trail, start, end), 18.f);
        Outline created;
        GetCreatedAreaClockwise(zone, trail, start, end, created);
        EXPECT_EQ(created, (Outline{{10, 0}, {10, 5}, {10, 10}, {10, 8}, {13, 8}, {13, 2}, {10, 2}}));
        created.clear();
        GetCreatedAreaCounterClockwise(zone, trail, start, end, created);
        EXPECT_EQ(std::abs(GetSignedArea(created)), 118.f);
        std::ranges::rotate(zone, zone.begin() + 1);
    }
}

// Counts the points of the created outline, to show when the zone's own points join those of the
// trail.
TEST_F(ZoneUtilsTest, ADegenerateBaseOrAnchorIsLeftOut) {
    const auto createdCount = [](const Outline& trail, int start, int end) {
        Outline created;
        GetCreatedAreaClockwise(Box(0, 0, 10, 10), trail, start, end, created);
        return created.size();
    };
    // Both corners lie on the line x = 10 with the trail's ends, so the trail's four points are
    // left alone.
    EXPECT_EQ(createdCount({{10, 3}, {13, 3}, {13, 7}, {10, 7}}, 1, 2), 4u);
    // One anchor, (10, 0), in line with both ends of the trail adds nothing.
    EXPECT_EQ(createdCount({{10, 1}, {13, 3}, {10, 2}}, 1, 1), 3u);
    // Here the same corner lies off the line between the trail's ends and is kept: three points
    // and one.
    EXPECT_EQ(createdCount({{10, 1}, {13, -3}, {9, 0}}, 1, 1), 4u);
    // Indices outside the zone create nothing.
    EXPECT_EQ(createdCount({{10, 1}, {13, -3}, {9, 0}}, -1, 9), 0u);
}

TEST_F(ZoneUtilsTest, ACrossingGivesTheNearerEndOfItsEdge) {
    const Outline zone = Box(0, 0, 10, 10);
    // The crossing at x = 5 is as far from both ends of the edge, and the first one wins; at 5.1
    // it is the second.
    EXPECT_EQ(FindNearestZonePointIndexByCrossing(zone, {5, 1}, {5, -1}), 0);
    EXPECT_EQ(FindNearestZonePointIndexByCrossing(zone, {5.1f, 1}, {5.1f, -1}), 1);
    // This is the closing edge, from the last point to the first, so the index has to wrap to 0.
    EXPECT_EQ(FindNearestZonePointIndexByCrossing(zone, {1, 2}, {-1, 2}), 0);
    // No edge is crossed. Callers have to expect -1 and look for a join another way.
    EXPECT_EQ(FindNearestZonePointIndexByCrossing(zone, {1, 1}, {2, 2}), -1);
}

TEST_F(ZoneUtilsTest, RepairFillsPocketsWhereverTheOutlineStarts) {
    const struct {
        Outline Contour;
        float RepairedArea;
    } cases[] = {
        // A hole on a seam, one that hangs from a vertex, and one closed by a vertex on an edge.
        {{{0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0}, {3, 3}, {3, 6}, {6, 6}, {6, 3}, {3, 3}}, 81.f},
        {{{0, 0}, {4, 0}, {3, 4}, {5, 4}, {4, 0}, {9, 0}, {9, 9}, {0, 9}}, 81.f},
        {{{0, 0}, {4, 0}, {4, 6}, {7, 6}, {4, 2}, {5, 0}, {9, 0}, {9, 9}, {0, 9}}, 80.f},
    };
    // Bound by value, as the contour is rotated in place. After the last turn it is back where it
    // began.
    for (auto [contour, repairedArea] : cases) {
        for (std::size_t turn = 0; turn < contour.size(); ++turn) {
            std::ranges::rotate(contour, contour.begin() + 1);
            Outline repaired = contour;
            int reports = 0;
            // The callback has to be told the contour as it was before the repair, and once, even
            // when several steps change it.
            EXPECT_TRUE(NormalizeZoneContour(
                repaired, [&](PointSpan before, PointSpan) { reports += std::ranges::equal(before, contour); }));
            // A filled pocket leaves the full 9 by 9, or 81. In the third case the notch (4, 0),
            // (4, 2), (5, 0) is open to the outside and stays, which takes off 1.
            EXPECT_EQ(GetSignedArea(repaired), repairedArea) << "turn " << turn;
            EXPECT_EQ(reports, 1);
            // A repaired outline must need no further repair.
            EXPECT_FALSE(NormalizeZoneContour(repaired));
        }
    }
    // On a long outline the repairs sweep its edges from left to right: a flaw anywhere along it is found.
    for (const std::size_t count : {12u, 61u, 240u}) {
        Outline circle;
        for (std::size_t i = 0; i < count; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
            circle.emplace_back(10.f * std::cos(angle), 10.f * std::sin(angle));
        }
        // Strides through the outline to at most nine places, for instance 0, 27, 54 and so on up
        // to 216 of 240.
        for (std::size_t at = 0; at < count; at += 1 + count / 9) {
            Outline crossed = circle;
            // Swapping two neighbours makes the edges on either side of them cross. The remainder
            // lets the pair straddle the end of the list.
            std::swap(crossed[at], crossed[(at + 1) % count]);
            EXPECT_TRUE(RemoveCrossings(crossed)) << count << " points, swapped at " << at;
            EXPECT_FALSE(IsSelfIntersecting(crossed)) << count << " points, swapped at " << at;

            // A notch in from a point, whose far side comes back onto its near side and closes a hole.
            Outline pocketed = circle;
            const Vector2 from = circle[at];
            const Vector2 along = circle[(at + 1) % count] - from;
            pocketed.insert(pocketed.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                            {from * 0.5f, from * 0.5f + along * 0.75f, from * 0.8f, from + along * 0.25f});
            EXPECT_TRUE(RemoveNearEdgeSeamPockets(pocketed)) << count << " points, pocket at " << at;
            // One call must finish the work, so the second finds nothing.
            EXPECT_FALSE(RemoveNearEdgeSeamPockets(pocketed)) << count << " points, pocket at " << at;
        }
    }
    // The same shape as the hanging hole above, but its area is 0.2 * 0.5 / 2 = 0.05 instead of 4,
    // and it is left alone.
    Outline tinyPocket{{0, 0}, {4, 0}, {3.9f, 0.5f}, {4.1f, 0.5f}, {4, 0}, {9, 0}, {9, 9}, {0, 9}};
    EXPECT_FALSE(RemoveSeamPockets(tinyPocket));
    EXPECT_TRUE(IsSelfIntersecting(Outline{{0, 0}, {4, 4}, {4, 0}, {0, 4}}));
}

// A seam is two points of the outline in neighbouring cells of the coincidence grid, three or more apart along it.
TEST_F(ZoneUtilsTest, ASeamIsFoundWhereverItsPointsLieOnTheOutline) {
    // The plain search over pairs that the quick one must agree with. Comparing cells and not
    // distances matters: points in neighbouring cells may be nearly two coincidence distances
    // apart on an axis and still count.
    const auto hasSeam = [](const Outline& path) {
        const auto cell = [](Vector2 point) { return glm::floor(point / CoincidenceDistance); };
        for (std::size_t i = 0; i < path.size(); ++i) {
            // The bound leaves out the pair of the first and last points, which are neighbours
            // over the closing edge.
            for (std::size_t j = i + 3; j + 1 < path.size() + i; ++j) {
                const Vector2 apart = glm::abs(cell(path[i]) - cell(path[j % path.size()]));
                if (j < path.size() && apart.x <= 1.f && apart.y <= 1.f) {
                    return true;
                }
            }
        }
        return false;
    };
    RandomStream random(11);
    int seams = 0;
    for (int i = 0; i < 200; ++i) {
        Outline path = Shapes::Coast(random, 10.f, random.Range(6, 120), 0.3f);
        // Half of the outlines get a point moved close to another one. That need not make a seam,
        // as the two may be neighbours, so the search above decides.
        if (i % 2 == 0) {
            const auto at = static_cast<std::size_t>(random.Range(0, static_cast<int>(path.size()) - 1));
            const auto to = static_cast<std::size_t>(random.Range(0, static_cast<int>(path.size()) - 1));
            path[to] = path[at] + Vector2(random.Range(-1.f, 1.f), random.Range(-1.f, 1.f)) * CoincidenceDistance;
        }
        seams += hasSeam(path) ? 1 : 0;
        ASSERT_EQ(HasPotentialSeamJoinedHole(path), hasSeam(path)) << i;
    }
    EXPECT_GT(seams, 30);
}

// IsClearOfRepairs lets a caller skip the repairs, so it may err in one direction: calling a sound
// outline unclear costs time, but calling a flawed one clear would leave the flaw in.
TEST_F(ZoneUtilsTest, AnOutlineIsClearOfRepairsOnlyWhereNoStepHasAnythingToDo) {
    // Coasts with a point moved near another, near the middle of an edge, or across the outline, and some with several.
    RandomStream random(23);
    int flawed = 0;
    int clear = 0;
    for (int i = 0; i < 600; ++i) {
        Outline path = Shapes::Coast(random, 10.f, random.Range(6, 150), 0.3f);
        const int count = static_cast<int>(path.size());
        const auto anyPoint = [&] { return static_cast<std::size_t>(random.Range(0, count - 1)); };
        // From none to three changes, so a quarter of the outlines skip this loop.
        for (int change = 0; change < i % 4; ++change) {
            const std::size_t to = anyPoint();
            const std::size_t at = anyPoint();
            const Vector2 start = path[at];
            const Vector2 end = path[(at + 1) % path.size()];
            const Vector2 nudge = Vector2(random.Range(-1.f, 1.f), random.Range(-1.f, 1.f)) * CoincidenceDistance;
            switch (random.Range(0, 2)) {
            case 0:
                path[to] = start + nudge * 1.5f;
                break;
            case 1:
                path[to] = start + (end - start) * random.Range(0.2f, 0.8f) + nudge;
                break;
            default:
                path[to] = start * random.Range(0.f, 1.5f);
                break;
            }
        }
        if (i % 5 == 4) {
            // A notch in from a point whose far side comes back onto its near side, or nearly.
            const std::size_t at = anyPoint();
            const Vector2 from = path[at];
            const Vector2 along = path[(at + 1) % path.size()] - from;
            const Vector2 nudge = Vector2(random.Range(-1.f, 1.f), random.Range(-1.f, 1.f)) * CoincidenceDistance;
            path.insert(path.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                        {from * 0.5f, from * 0.5f + along * 0.75f, from * 0.8f + nudge, from + along * 0.25f});
        }
        // The repairs change what they are given, so they work on copies and the path stays as it
        // was for the checks below.
        Outline pockets = path;
        Outline crossings = path;
        const bool hasFlaw =
            HasPotentialSeamJoinedHole(path) || RemoveNearEdgeSeamPockets(pockets) || RemoveCrossings(crossings);
        flawed += hasFlaw ? 1 : 0;
        clear += IsClearOfRepairs(path) ? 1 : 0;
        if (hasFlaw) {
            ASSERT_FALSE(IsClearOfRepairs(path)) << i;
        } else {
            // With no flaw found, the full repair must report no change and leave the points
            // exactly as they were, whatever IsClearOfRepairs said.
            Outline repaired = path;
            EXPECT_FALSE(NormalizeZoneContour(repaired)) << i;
            EXPECT_EQ(repaired, path) << i;
        }
    }
    EXPECT_GT(flawed, 200);
    EXPECT_GT(clear, 100);
}

TEST_F(ZoneUtilsTest, ANeedleThatPiercesAnEdgeIsCutOffWhereverTheOutlineStarts) {
    // The needle dips from the square's top to (3, 8) and comes back up through it, to a lobe above the square.
    const Outline needled{{0, 0}, {10, 0}, {10, 10}, {2.9f, 10}, {3, 8}, {3.1f, 11}, {2, 10}, {0, 10}};
    for (std::size_t turn = 0; turn < needled.size(); ++turn) {
        Outline contour = needled;
        std::ranges::rotate(contour, contour.begin() + static_cast<std::ptrdiff_t>(turn));
        ASSERT_TRUE(IsSelfIntersecting(contour));
        EXPECT_TRUE(NormalizeZoneContour(contour)) << "turn " << turn;
        EXPECT_FALSE(IsSelfIntersecting(contour)) << "turn " << turn;
        // The needle's right side meets y = 10 at x = 3 + 0.2 / 3. The lobe above is a triangle
        // with a base of 3.2 / 3 and a height of 1, which gives 1.6 / 3.
        EXPECT_NEAR(GetSignedArea(contour), 100.f + 1.6f / 3.f, 1e-3f) << "the square and the lobe, turn " << turn;
    }
    Outline figureEight{{0, 0}, {4, 4}, {4, 0}, {0, 4}};
    // The two lobes meet at (2, 2) and have an area of 4 each. One is kept, and either will do,
    // hence the absolute value.
    EXPECT_TRUE(RemoveCrossings(figureEight));
    EXPECT_EQ(figureEight.size(), 3u);
    EXPECT_NEAR(std::abs(GetSignedArea(figureEight)), 4.f, 1e-4f);
}

TEST_F(ZoneUtilsTest, TheSurvivorFollowsTheTrailThenThePlayer) {
    // Areas of 25, 4 and 0.04; the last is too small to live on as a zone.
    const std::vector<Outline> pieces{Box(0, 0, 5, 5), Box(10, 0, 12, 2), Box(20, 0, 20.2f, 0.2f)};
    // The point at (13, 1) is nearest to the second piece and outweighs the player, who stands in
    // the first. While pumping, the player's position decides.
    EXPECT_EQ(SelectSurvivingZonePiece(pieces, {{1, 1}, true, {13, 1}, false}), 1);
    EXPECT_EQ(SelectSurvivingZonePiece(pieces, {{1, 1}, true, {13, 1}, /*IsPumping=*/true}), 0);
    // The player stands in the tiny piece, which is passed over for the nearest one of a fair
    // size.
    EXPECT_EQ(SelectSurvivingZonePiece(pieces, {.PlayerPosition = {20.1f, 0.1f}}), 1);
    // With nothing but the tiny piece there is no survivor, and the caller has to handle -1.
    EXPECT_EQ(SelectSurvivingZonePiece(Solutions(pieces).last(1), {}), -1);

    // The piece of 4 is two thirds of an outline of 6, but two fifths of one of 10, which is too
    // little to take over.
    EXPECT_EQ(SelectTakeoverPiece(pieces, {{12.5f, 1}, Box(10, 0, 13, 2)}), 1);
    EXPECT_EQ(SelectTakeoverPiece(pieces, {{12.5f, 1}, Box(10, 0, 15, 2)}), -1);
    // The losses are 0.05 and 0.2, on either side of the minimum.
    EXPECT_TRUE(IsAreaLossBelowMinimum(Box(0, 0, 5, 5.01f), Solutions(pieces).first(1)));
    EXPECT_FALSE(IsAreaLossBelowMinimum(Box(0, 0, 5, 5.04f), Solutions(pieces).first(1)));
}

// A neighbour along a border, or over it by a sliver far below a piece, shares too little to cut; one that reaches
// in does not, wherever its box lies.
TEST_F(ZoneUtilsTest, ANeighbourThatOnlyMeetsTheBorderSharesTooLittleToCut) {
    const Outline zone = Box(0, 0, 10, 10);
    EXPECT_TRUE(SharesTooLittleToCut(zone, Box(10, 2, 20, 8)));
    // An overlap of 0.001 by 6 is 0.006 and is ignored; 0.01 by 6 is 0.06 and is cut.
    EXPECT_TRUE(SharesTooLittleToCut(zone, Box(9.999f, 2, 20, 8)));
    EXPECT_TRUE(SharesTooLittleToCut(zone, Box(30, 30, 40, 40)));
    EXPECT_FALSE(SharesTooLittleToCut(zone, Box(9.99f, 2, 20, 8)));
    // No edges cross when one outline holds the other, so holding has to be noticed by itself, and
    // in both directions.
    EXPECT_FALSE(SharesTooLittleToCut(zone, Box(4, 4, 5, 5)));
    EXPECT_FALSE(SharesTooLittleToCut(Box(4, 4, 5, 5), zone));
    // A cup round the zone, whose box holds it whole, touches it on three sides.
    const Outline cup{{-5, -5}, {15, -5}, {15, 15}, {10, 15}, {10, 0}, {0, 0}, {0, 15}, {-5, 15}};
    EXPECT_TRUE(SharesTooLittleToCut(zone, cup));
    EXPECT_TRUE(SharesTooLittleToCut(cup, zone));
    const Outline deeperCup{{-5, -5}, {15, -5}, {15, 15}, {10, 15}, {10, 1}, {0, 1}, {0, 15}, {-5, 15}};
    // Raising the cup's floor to y = 1 covers a strip of 10 by 1 of the zone.
    EXPECT_FALSE(SharesTooLittleToCut(zone, deeperCup));
}

// An outline well inside the arena is clipped by a box round it instead of the arena's edges: the pieces are the
// clipper's with the arena, point for point, whether the outline lies inside, crosses the coast or winds over itself.
TEST_F(ZoneUtilsTest, AClipToTheArenaGivesTheArenasPiecesPointForPoint) {
    RandomStream random(7);
    const Outline arena = Shapes::Coast(random, 80.f, 900, 0.05f);
    OutlineIndex coast;
    coast.Add(arena, /*closed=*/true);
    int inside = 0;
    for (int i = 0; i < 300; ++i) {
        Outline zone = Shapes::Coast(random, random.Range(0.5f, 25.f), random.Range(3, 400), random.Range(0.f, 0.9f));
        // The offset reaches past the arena's radius of 80, so some outlines lie across the coast
        // or out at sea.
        const Vector2 offset = random.InsideUnitCircle() * 85.f;
        for (Vector2& point : zone) {
            point += offset;
        }
        // Asks the index whether the outline lies well inside, to count how many can take the
        // short way.
        inside += coast.HoldsFarInside(zone, 0.01f) ? 1 : 0;
        NestedBuffer expected = VandorClipper::GetNestedBuffer();
        NestedBuffer pieces = VandorClipper::GetNestedBuffer();
        VandorClipper::ClipAllNonAlloc(zone, arena, ClipType::Intersection, expected);
        ClipToArena(zone, arena, pieces);
        ASSERT_EQ(pieces.Paths, expected.Paths) << i;
        // Borrowed buffers go back in the same round.
        VandorClipper::Return(expected);
        VandorClipper::Return(pieces);

        Outline largest;
        VandorClipper::IntersectionNonAlloc(zone, arena, largest, ReturnType::LargestArea);
        // The zone is input and output at once, so the expected outline has to be computed before
        // this call. The result is the number of points written.
        ASSERT_EQ(ClipToArena(zone, arena, zone), std::ssize(largest)) << i;
        ASSERT_EQ(zone, largest) << i;
    }
    // Bounds on both sides, so that the short way and the full clip are both well covered.
    EXPECT_GT(inside, 100);
    EXPECT_LT(inside, 250);
}

// A player who lands inside an enemy zone needs a zone that is joined to the outside, or it would
// lie enclosed.
TEST_F(ZoneUtilsTest, ALandingZoneReachesOutOfTheZoneAroundIt) {
    const Outline enemy = Box(-10, -30, 30, 30);
    const Outline circle = ZoneShapePointUtils::GetStartCircle({}, 2.f);
    const Outline hop{{0, 40}, {0, 32}, {0, 20}, {0, 0}};
    const Outline hopEdge{{-0.5f, 40}, {-0.5f, 32}, {-0.5f, 20}, {-0.5f, 0}};
    Outline restored;
    ASSERT_TRUE(TryBuildEnclosedLandingZone({}, circle, enemy, hop, hopEdge, 0.5f, restored));
    // The first point lies on the hop's path above the enemy's top at y = 30, the second in the
    // circle round the landing.
    EXPECT_TRUE(PolygonContains(restored, {0, 35}) && PolygonContains(restored, {1.5f, 0}));
    ASSERT_TRUE(TryBuildEnclosedLandingZone({}, circle, enemy, {}, {}, 0.5f, restored));
    // Without a hop the way out goes through the nearest side, here x = -10, as the others are 30
    // away.
    EXPECT_TRUE(PolygonContains(restored, {-10.5f, 0}));
    // With 99 units to the nearest side there is no way out to build.
    EXPECT_FALSE(TryBuildEnclosedLandingZone({}, circle, Box(-99, -99, 99, 99), {}, {}, 0.5f, restored));
}

TEST_F(ZoneUtilsTest, AZoneCentreIsOneThatTheZoneAccepts) {
    // Stands in for a zone that accepts the points to the right of X, so the outline's own middle
    // can be refused.
    struct RightOf final : IZone {
        int OwnerID() const override { return 0; }
        bool IsDestroyed() const override { return false; }
        bool IsOwnedBy(int) const override { return false; }
        const Handle<MeshRenderer>& ZoneRenderer() const override { return Renderer; }

        Handle<MeshRenderer> Renderer;

        float X = 0.f;
        bool IsPointInside(Vector2 point) const override { return point.x > X; }
    } zone;
    zone.X = 2.f;
    EXPECT_GT(TryFindZoneCenter(zone, Shapes::Blob({}, 9.f, 30)).value().x, 2.f);
    // The outline reaches about 9 from the origin, so no point of it passes and there is no centre
    // to give.
    zone.X = 10.f;
    EXPECT_FALSE(TryFindZoneCenter(zone, Shapes::Blob({}, 9.f, 30)));
}

TEST_F(ZoneUtilsTest, ARibbonIsExtendedMirroredAndCapped) {
    Outline centre{{0, 0}, {2, 0}};
    Outline edge{{0, -1}, {2, -1}};
    Outline ribbon;
    ASSERT_TRUE(TryBuildTrailRibbon(centre, edge, ribbon));
    // The ends move out by 0.65, and the side at y = 1 mirrors the given edge at y = -1 over the
    // centre line. The second side runs backwards to close the outline.
    const Outline expected{{-0.65f, 1}, {0, 1}, {2, 1}, {2.65f, 1}, {2.65f, -1}, {2, -1}, {0, -1}, {-0.65f, -1}};
    EXPECT_TRUE(std::ranges::equal(ribbon, expected, [](Vector2 a, Vector2 b) { return Distance(a, b) < 1e-3f; }));

    Outline rounded{{0, 1}, {1, 1}, {2, 1}};
    TrailUtils::RoundTrailEnd(rounded, Outline{{0, 0}, {1, 0}, {2, 0}});
    // The edge, 1 away from the centre line, is pulled in towards the end: to 0.707 at the first
    // point, the sine of 45 degrees, and onto the line at the last.
    EXPECT_NEAR(rounded[0].y, 0.707f, 1e-3f);
    EXPECT_EQ(rounded[2].y, 0.f);

    // The count is the circumference divided by about 0.5 and rounded up: 6.28 / 0.5 = 12.6 gives
    // 13. A radius of 0 gives an empty outline.
    for (const auto& [radius, count] : {std::pair(0.f, 0u), {0.5f, 7u}, {1.f, 13u}, {2.f, 26u}}) {
        EXPECT_EQ(ZoneShapePointUtils::GetStartCircle({}, radius).size(), count);
    }
}

} // namespace
} // namespace Corvel
