#include "engine/math/OutlineIndex.h"
#include "engine/math/Triangulator.h"
#include "engine/math/clipping/PolygonClipper.h"
#include "support/Shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Corvel {
namespace {

Path64 Square(std::int64_t x, std::int64_t y, std::int64_t side) {
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

/// The index of one closed outline, as a zone keeps its own.
OutlineIndex IndexOf(const Shapes::Outline& outline) {
    OutlineIndex index;
    index.Add(outline, /*closed=*/true);
    return index;
}

void ExpectCoveredExactly(const Shapes::Outline& outline) {
    Triangulator triangulator;
    const auto indices = triangulator.Triangulate(outline);
    ASSERT_EQ(indices.size(), 3 * (outline.size() - 2));
    double area = 0.0;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const double twiceArea = Orientation(outline[indices[i]], outline[indices[i + 1]], outline[indices[i + 2]]);
        ASSERT_GE(twiceArea, -0.05);
        area += twiceArea / 2;
    }
    EXPECT_NEAR(area, std::abs(PolygonSignedArea(outline)), 1e-3);
}

TEST(Triangulator, CoversAwkwardOutlinesInEitherDirectionFromAnyStart) {
    const Shapes::Outline outlines[] = {
        {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}},           // Straight runs.
        {{0, 0}, {4, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}, {0, 0}},                         // Repeated points.
        {{0, 0}, {4, 0}, {4, 2}, {9, 2}, {4, 2}, {4, 4}, {0, 4}},                         // A spike.
        {{0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0}, {3, 3}, {3, 6}, {6, 6}, {6, 3}, {3, 3}}, // A hole on a seam.
        {{0, 0}, {3, 0}, {7, 0}, {1, 0}, {5, 0}},                                         // All on one line.
        {{2, 2}, {2, 2}, {2, 2}, {2, 2}},                                                 // All one point.
    };
    for (Shapes::Outline outline : outlines) {
        // From each start, where that is quick.
        for (std::size_t turn = 0; turn < std::min<std::size_t>(outline.size(), 50); ++turn) {
            std::ranges::rotate(outline, outline.begin() + 1);
            ExpectCoveredExactly(outline);
            ExpectCoveredExactly({outline.rbegin(), outline.rend()});
        }
    }
}

TEST(Triangulator, CoversRoughCoastsAndSurvivesScribbles) {
    RandomStream random(1);
    for (int i = 0; i < 40; ++i) {
        ExpectCoveredExactly(Shapes::Coast(random, 80.f, random.Range(3, 500), 0.3f));
    }
    Shapes::Outline scribble(60);
    std::ranges::generate(scribble, [&] { return random.InsideUnitCircle(); });
    EXPECT_EQ(Triangulator().Triangulate(scribble).size(), 3u * 58u);
}

/// Replays the clipping of an outline that does not cross itself: each triangle is a corner with its two neighbours
/// on what is left of the outline, and no corner that is left lies strictly inside it.
void ExpectEachEarHoldsNoCorner(const Shapes::Outline& outline) {
    Triangulator triangulator;
    const auto indices = triangulator.Triangulate(outline);
    const int count = static_cast<int>(outline.size());
    ASSERT_EQ(indices.size(), 3u * (count - 2));
    const bool isCounterClockwise = PolygonSignedArea(outline) >= 0.0;
    std::vector<int> previous(count), next(count);
    for (int i = 0; i < count; ++i) {
        const int before = (i + count - 1) % count, after = (i + 1) % count;
        previous[i] = isCounterClockwise ? before : after;
        next[i] = isCounterClockwise ? after : before;
    }
    std::vector<bool> isLeft(count, true);
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const int tip = indices[i + 1];
        ASSERT_EQ(indices[i], previous[tip]);
        ASSERT_EQ(indices[i + 2], next[tip]);
        const Vector2 a = outline[indices[i]], b = outline[tip], c = outline[indices[i + 2]];
        for (int corner = 0; corner < count; ++corner) {
            const Vector2 point = outline[corner];
            const bool isInside =
                Orientation(a, b, point) > 1e-6 && Orientation(b, c, point) > 1e-6 && Orientation(c, a, point) > 1e-6;
            ASSERT_FALSE(isLeft[corner] && isInside) << "corner " << corner << " lies in the ear at " << tip;
        }
        isLeft[tip] = false;
        next[previous[tip]] = next[tip];
        previous[next[tip]] = previous[tip];
    }
}

TEST(Triangulator, NoEarHoldsACornerHoweverTheCornersLineUp) {
    std::vector<Shapes::Outline> outlines{
        {{0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0}, {3, 3}, {3, 6}, {6, 6}, {6, 3}, {3, 3}}, // A hole on a seam.
        {{0, 0}, {8, 0}, {4, 4}, {8, 8}, {0, 8}, {4, 4}},                                 // Two touching corners.
        {{0, 0}, {4, 0}, {4, 0}, {4, 4}, {2, 1}, {2, 1}, {0, 4}},                         // Repeated points.
        {{0, 0}, {4, 0}, {4, 2}, {9, 2}, {4, 2}, {4, 4}, {0, 4}},                         // A spike.
    };
    // A comb: the corners of its teeth share their x, and its long ears reach past corners above and below them.
    Shapes::Outline& comb = outlines.emplace_back(Shapes::Outline{{0, 0}, {40, 0}});
    for (float x = 40.f; x > 0.f; x -= 4.f) {
        comb.insert(comb.end(), {{x, 30}, {x - 2, 30}, {x - 2, 1}, {x - 4, 1}});
    }
    // A spiral, whose corners are clipped one by one from its tip: a clipped one must stand in no later ear's way.
    Shapes::Outline& spiral = outlines.emplace_back();
    for (const float offset : {0.f, 1.f}) {
        for (int i = 0; i < 200; ++i) {
            const int turn = offset == 0.f ? i : 199 - i;
            const float angle = 0.15f * static_cast<float>(turn);
            spiral.push_back(Vector2{std::cos(angle), std::sin(angle)} * (10.f + offset + 0.4f * turn));
        }
    }
    // Stars of each size up to a few blocks of the scan.
    for (int count = 3; count <= 14; ++count) {
        outlines.push_back(Shapes::Blob({}, 10.f, count, 3, 0.6f));
    }
    for (Shapes::Outline outline : outlines) {
        // From each start, where that is quick.
        for (std::size_t turn = 0; turn < std::min<std::size_t>(outline.size(), 50); ++turn) {
            std::ranges::rotate(outline, outline.begin() + 1);
            ExpectEachEarHoldsNoCorner(outline);
            ExpectEachEarHoldsNoCorner({outline.rbegin(), outline.rend()});
        }
    }
    // One corner far out crowds the others' places from left to right together.
    Shapes::Outline spiked = Shapes::Blob({}, 10.f, 300, 5, 0.5f);
    spiked[150] = {1e6f, 0.f};
    ExpectEachEarHoldsNoCorner(spiked);
}

/// The same clipping with no index of the corners: each ear meets every corner. Slow, and plainly right.
std::vector<int> TriangulateByTestingEveryCorner(const Shapes::Outline& outline) {
    struct Corner {
        int Previous, Next;
        bool Clipped = false;
    };
    const int count = static_cast<int>(outline.size());
    const bool isCounterClockwise = PolygonSignedArea(outline) >= 0.0;
    std::vector<Corner> corners(count);
    for (int i = 0; i < count; ++i) {
        const int before = (i + count - 1) % count, after = (i + 1) % count;
        corners[i] = {isCounterClockwise ? before : after, isCounterClockwise ? after : before};
    }
    const auto point = [&](int i) { return outline[i]; };
    const auto turn = [&](int i) { return Orientation(point(corners[i].Previous), point(i), point(corners[i].Next)); };
    const auto isSpike = [&](int i) {
        const Vector2 back = point(corners[i].Previous) - point(i), ahead = point(corners[i].Next) - point(i);
        return Dot(back, ahead) >= 0.f && std::abs(turn(i)) <= 0.001 * std::max(Magnitude(back), Magnitude(ahead));
    };
    const auto intrudes = [&](int other, const Vector2(&triangle)[3]) {
        const Vector2 at = point(other);
        for (const int neighbour : {corners[other].Previous, corners[other].Next}) {
            if (SegmentsProperlyCross(at, point(neighbour), triangle[0], triangle[2])) {
                return true;
            }
        }
        for (int i = 0; i < 3; ++i) {
            if (at == triangle[i]) {
                const auto leadsInside = [&](int neighbour) {
                    return Orientation(triangle[i], triangle[(i + 1) % 3], point(neighbour)) > 0.0 &&
                           Orientation(triangle[(i + 2) % 3], triangle[i], point(neighbour)) > 0.0;
                };
                return leadsInside(corners[other].Previous) || leadsInside(corners[other].Next);
            }
        }
        return Orientation(triangle[0], triangle[1], at) >= 0.0 && Orientation(triangle[1], triangle[2], at) >= 0.0 &&
               Orientation(triangle[2], triangle[0], at) >= 0.0;
    };
    const auto isEar = [&](int tip) {
        if (isSpike(tip)) {
            return true;
        }
        const Corner& corner = corners[tip];
        if (turn(tip) <= 0.0 || isSpike(corner.Previous) || isSpike(corner.Next)) {
            return false;
        }
        const Vector2 triangle[] = {point(corner.Previous), point(tip), point(corner.Next)};
        const Extent extent = Extent::Of(triangle).Grown(0.05f);
        for (int other = 0; other < count; ++other) {
            const bool isOwn = other == tip || other == corner.Previous || other == corner.Next;
            if (!isOwn && !corners[other].Clipped && extent.Contains(point(other)) && intrudes(other, triangle)) {
                return false;
            }
        }
        return true;
    };
    std::vector<int> triangles;
    int current = 0;
    for (int remaining = count; remaining >= 3; --remaining) {
        int tried = 0;
        for (; tried < remaining && !isEar(current); ++tried) {
            current = corners[current].Next;
        }
        if (tried == remaining) {
            int flattest = current;
            for (int i = corners[current].Next; i != current; i = corners[i].Next) {
                flattest = std::abs(turn(i)) < std::abs(turn(flattest)) ? i : flattest;
            }
            current = flattest;
        }
        Corner& clipped = corners[current];
        triangles.insert(triangles.end(), {clipped.Previous, current, clipped.Next});
        corners[clipped.Previous].Next = clipped.Next;
        corners[clipped.Next].Previous = clipped.Previous;
        clipped.Clipped = true;
        current = corners[clipped.Next].Next;
    }
    return triangles;
}

TEST(Triangulator, ClipsTheEarsThatTestingEveryCornerWouldClip) {
    // Scribbles cross themselves everywhere, so that the edges of corners near an ear, clipped or not, cross it. On a
    // grid whose lines lie an ear's margin apart, as rounded, many corners also share their x or their place, or lie
    // on the very edge of an ear's margin.
    std::vector<float> lines{0.f};
    for (int i = 0; i < 12; ++i) {
        lines.push_back(lines.back() + 0.05f);
        lines.insert(lines.begin(), lines.front() - 0.05f);
    }
    RandomStream random(4);
    for (int i = 0; i < 300; ++i) {
        Shapes::Outline scribble(random.Range(3, 120));
        std::ranges::generate(scribble, [&] {
            const auto line = [&] { return lines[random.Range(0, static_cast<int>(lines.size()))]; };
            return i % 2 == 0 ? random.InsideUnitCircle() * 10.f : Vector2{line(), line()};
        });
        Triangulator triangulator;
        const auto indices = triangulator.Triangulate(scribble);
        ASSERT_TRUE(std::ranges::equal(indices, TriangulateByTestingEveryCorner(scribble))) << "scribble " << i;
    }
}

TEST(Triangulator, KeepsNoCornerOfALongerOutlineForTheNext) {
    Triangulator triangulator;
    RandomStream random(3);
    const Shapes::Outline big = Shapes::Coast(random, 80.f, 400, 0.3f);
    const Shapes::Outline small = Shapes::Box(0, 0, 1, 1);
    ASSERT_EQ(triangulator.Triangulate(big).size(), 3u * 398u);
    const auto indices = triangulator.Triangulate(small);
    ASSERT_EQ(indices.size(), 6u);
    EXPECT_TRUE(std::ranges::all_of(indices, [](int index) { return index >= 0 && index < 4; }));
}

TEST(Polygon, HoldsItsLowerEdgeOnlyAndItsIndexAgrees) {
    EXPECT_TRUE(PolygonContains(Shapes::Box(0, 0, 2, 2), {1, 0}));
    EXPECT_FALSE(PolygonContains(Shapes::Box(0, 0, 2, 2), {1, 2}));

    RandomStream random(2);
    const auto coast = Shapes::Coast(random, 50.f, 700, 0.2f);
    const OutlineIndex index = IndexOf(coast);
    for (int i = 0; i < 1000; ++i) {
        const Vector2 point = random.InsideUnitCircle() * 90.f;
        ASSERT_EQ(index.Encloses(point), PolygonContains(coast, point));
    }
}

TEST(Polygon, AnOutlineHoldsFarInsideOnlyWhereItComesNearNoEdge) {
    const OutlineIndex region = IndexOf(Shapes::Box(0, 0, 10, 10));
    struct Case {
        Shapes::Outline Polygon;
        bool Holds;
    };
    const Case cases[] = {
        {Shapes::Box(1, 1, 9, 9), true},
        {Shapes::Box(0.02f, 0.02f, 9.98f, 9.98f), true},
        // Within the margin of an edge, along it, over it and across it.
        {Shapes::Box(0.005f, 1, 9, 9), false},
        {Shapes::Box(0, 1, 9, 9), false},
        {Shapes::Box(5, 5, 15, 6), false},
        // Outside, and round the whole region.
        {Shapes::Box(20, 20, 30, 30), false},
        {Shapes::Box(-5, -5, 15, 15), false},
        {{{1, 1}, {std::nanf(""), 2}, {2, 2}}, false},
        {{}, false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(region.HoldsFarInside(test.Polygon, 0.01f), test.Holds) << test.Polygon.size();
    }
}

// A cutter's footprint over a zone says whether it may cover that ground otherwise than one seen before.
// The part inside the box holds the ground that the clipping library finds in both; pieces that the box parts stay one
// path, joined along its edges.
TEST(Polygon, APolygonClippedToABoxHoldsTheGroundItHasThere) {
    const auto inUnits = [](const Shapes::Outline& outline) {
        Path64 path;
        for (const Vector2 point : outline) {
            path.push_back({std::llround(point.x * 1000.f), std::llround(point.y * 1000.f)});
        }
        return path;
    };
    RandomStream random(5);
    PolygonClipper clipper;
    Shapes::Outline clipped;
    for (int i = 0; i < 60; ++i) {
        const auto coast = Shapes::Coast(random, 40.f, random.Range(3, 300), 0.4f);
        const Vector2 corner = random.InsideUnitCircle() * 50.f;
        const Extent box{corner, corner + Vector2(random.Range(1.f, 60.f), random.Range(1.f, 60.f))};
        ClipPolygonToBox(coast, box, clipped);
        double expected = 0.0;
        for (const Path64& piece :
             clipper.ClipAll(inUnits(coast), inUnits(Shapes::Box(box.Min.x, box.Min.y, box.Max.x, box.Max.y)),
                             ClipType::Intersection, FillRule::NonZero)) {
            expected += SignedArea64(piece) / 1e6;
        }
        ASSERT_NEAR(std::abs(PolygonSignedArea(clipped)), std::abs(expected), 0.05 + std::abs(expected) * 1e-3) << i;
        ASSERT_TRUE(std::ranges::all_of(clipped, [&](Vector2 point) { return box.Contains(point); })) << i;
    }
    const auto square = Shapes::Box(0, 0, 10, 10);
    ClipPolygonToBox(square, {{20, 20}, {30, 30}}, clipped);
    EXPECT_TRUE(clipped.empty());
    ClipPolygonToBox(square, {{-5, -5}, {15, 15}}, clipped);
    EXPECT_EQ(clipped, square);
    // In place, as the box shrinks.
    ClipPolygonToBox(clipped, {{2, 2}, {5, 6}}, clipped);
    EXPECT_EQ(PolygonSignedArea(clipped), 12.0);
}

TEST(Polygon, AnOutlinesFootprintOverARegionChangesOnlyWithWhatItCoversThere) {
    const OutlineIndex region = IndexOf(Shapes::Box(0, 0, 10, 10));
    const auto footprint = [&region](const Shapes::Outline& outline) { return region.FootprintOf(outline, 0.01f); };
    // Along the region's right side, and on past it.
    const Shapes::Outline neighbour{{10, -5}, {20, -5}, {20, 15}, {10, 15}};
    struct Case {
        const char* what;
        Shapes::Outline outline;
        bool isSame;
    };
    const Case cases[] = {
        {"from another start", {{20, 15}, {10, 15}, {10, -5}, {20, -5}}, true},
        {"grown far from the region", {{10, -5}, {20, -5}, {20, 30}, {15, 30}, {15, 15}, {10, 15}}, true},
        {"grown into the region", {{10, -5}, {20, -5}, {20, 15}, {10, 15}, {10, 8}, {5, 5}}, false},
        {"grown to just short of it", {{10, -5}, {20, -5}, {20, 15}, {10, 15}, {10, 10.005f}, {5, 10.005f}}, false},
        {"run the other way", {{10, 15}, {20, 15}, {20, -5}, {10, -5}}, false},
        {"moved along its shared side", {{10, -4}, {20, -4}, {20, 15}, {10, 15}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(footprint(c.outline) == footprint(neighbour), c.isSame) << c.what;
    }
    // With no edge over the region, only the winding round it tells the outline that holds it from one beside it.
    const OutlineFootprint beside = footprint(Shapes::Box(20, 0, 30, 10));
    const OutlineFootprint around = footprint(Shapes::Box(-10, -10, 30, 30));
    EXPECT_EQ(beside.EdgeCount, 0u);
    EXPECT_EQ(around.EdgeCount, 0u);
    EXPECT_NE(beside, around);
    EXPECT_EQ(footprint(Shapes::Box(2, 2, 4, 4)).EdgeCount, 4u) << "wholly inside";
}

// An edge counts when it comes near the region's outline or starts inside it, however long the runs of edges that
// stay on one side are, and however closely a neighbour follows the region's outline without touching it.
TEST(Polygon, AFootprintCountsTheEdgesNearOrInsideTheRegionAndNoOthers) {
    constexpr float Margin = 0.01f;
    const auto expectFootprint = [](const Shapes::Outline& region, const Shapes::Outline& outline, int which) {
        const OutlineIndex index = IndexOf(region);
        std::uint32_t expected = 0;
        for (std::size_t j = 0; j < outline.size(); ++j) {
            const Vector2 start = outline[j == 0 ? outline.size() - 1 : j - 1];
            const Extent box = Extent::Between(start, outline[j]).Grown(Margin);
            const bool isNear = std::ranges::any_of(
                index.Links(), [&](const auto& link) { return box.Overlaps(Extent::Between(link.Start, link.End)); });
            expected += isNear || PolygonContains(region, start) ? 1 : 0;
        }
        ASSERT_EQ(index.FootprintOf(outline, Margin).EdgeCount, expected) << "outline " << which;
    };
    RandomStream random(7);
    const auto coast = Shapes::Coast(random, 30.f, 300, 0.3f);
    for (int i = 0; i < 40; ++i) {
        const Vector2 offset = random.InsideUnitCircle() * 40.f;
        auto outline = Shapes::Coast(random, random.Range(5.f, 40.f), random.Range(3, 400), 0.4f);
        for (Vector2& point : outline) {
            point += offset;
        }
        expectFootprint(coast, outline, i);
    }
    // A square of many links, and a neighbour on top of it whose lower side runs half a margin above the square's.
    Shapes::Outline square;
    for (int side = 0; side < 4; ++side) {
        for (int step = 0; step < 40; ++step) {
            const float along = static_cast<float>(step) * 0.25f;
            const Vector2 corners[] = {{along, 0.f}, {10.f, along}, {10.f - along, 10.f}, {0.f, 10.f - along}};
            square.push_back(corners[side]);
        }
    }
    Shapes::Outline above{{0.f, 20.f}};
    for (int step = 0; step <= 33; ++step) {
        above.push_back({static_cast<float>(step) * 0.3f, 10.f + Margin / 2.f});
    }
    above.push_back({10.f, 20.f});
    expectFootprint(square, above, 40);
}

// Small indexes keep no boxes of their own runs, larger ones do from their ninth link on, however many outlines they
// were added in.
TEST(Polygon, AnIndexOfAnySizeOffersEachLinkWhoseBoxMeetsTheArea) {
    RandomStream random(5);
    for (const std::size_t count : {1u, 2u, 7u, 8u, 9u, 16u, 17u, 64u, 65u, 200u}) {
        Shapes::Outline line(count);
        std::ranges::generate(line, [&] { return random.InsideUnitCircle() * 20.f; });
        OutlineIndex index;
        index.Add(line, /*closed=*/false);
        // Outlines added one after another fill a run that an earlier one began.
        OutlineIndex pieces;
        const std::span<const Vector2> all(line);
        pieces.Add(all.first(count / 3), /*closed=*/true);
        pieces.Add(all.subspan(count / 3), /*closed=*/false);
        for (const OutlineIndex* searched : {&index, &pieces}) {
            const std::span<const OutlineIndex::Link> links = searched->Links();
            for (int i = 0; i < 50; ++i) {
                const Vector2 corner = random.InsideUnitCircle() * 25.f;
                const Extent area = Extent::Between(corner, corner + Vector2(random.Range(0.f, 15.f)));
                std::vector<std::size_t> expected;
                for (const OutlineIndex::Link& link : links) {
                    if (area.Overlaps(Extent::Between(link.Start, link.End))) {
                        expected.push_back(link.Index);
                    }
                }
                std::vector<std::size_t> offered;
                searched->ForEachNear(area, [&](const OutlineIndex::Link& link) { offered.push_back(link.Index); });
                ASSERT_EQ(offered, expected) << count << " points" << (searched == &pieces ? " in two pieces" : "");
            }
        }
    }
    OutlineIndex circle;
    const Vector2 center[] = {{1, 1}};
    circle.Add(center, /*closed=*/true);
    circle.MovePoint({30, 30});
    const auto isNear = [&](Vector2 point) {
        return circle.AnyNear(Extent{point, point}.Grown(1.f), [](auto&) { return true; });
    };
    EXPECT_FALSE(isNear({1, 1}));
    EXPECT_TRUE(isNear({30.5f, 30}));
}

// An index that is asked often answers from bands of height. Collisions are replayed from a seed, so it must answer as
// the search by boxes of a fresh index does even for the points that lie on a corner, an edge or the height of one.
TEST(Polygon, AnIndexAskedOftenAnswersAsAFreshOne) {
    RandomStream random(4);
    const auto coast = Shapes::Coast(random, 50.f, 400, 0.3f);
    OutlineIndex often;
    often.Add(coast, /*closed=*/true);
    std::vector<Vector2> points;
    for (std::size_t i = 0; i < coast.size(); ++i) {
        const Vector2 next = coast[(i + 1) % coast.size()];
        points.insert(points.end(), {coast[i], (coast[i] + next) * 0.5f, {random.Range(-60.f, 60.f), coast[i].y}});
    }
    for (int i = 0; i < 300; ++i) {
        points.push_back(random.InsideUnitCircle() * 60.f);
    }
    for (const Vector2 point : points) {
        OutlineIndex fresh;
        fresh.Add(coast, /*closed=*/true);
        ASSERT_EQ(often.Encloses(point), fresh.Encloses(point)) << point.x << ", " << point.y;
    }
}

TEST(Segment, NearestPointsMatchSampling) {
    RandomStream random(3);
    for (int i = 0; i < 300; ++i) {
        const Vector2 a = random.InsideUnitCircle();
        const Vector2 b = i % 5 == 0 ? a : random.InsideUnitCircle();
        const Vector2 c = random.InsideUnitCircle();
        const Vector2 d = i % 3 == 0 ? c : random.InsideUnitCircle();
        float sampled = Math::Infinity;
        for (float t = 0.f; t <= 1.001f; t += 0.005f) {
            sampled = std::min(sampled, NearestOnSegment(Lerp(a, b, t), c, d).DistanceSq);
        }
        ASSERT_NEAR(std::sqrt(NearestBetweenSegments(a, b, c, d).DistanceSq), std::sqrt(sampled), 0.006f);
    }
}

TEST(Segment, SweepsStopAtTheSideOrTheCap) {
    const auto travel = [](Vector2 origin, Vector2 direction) {
        const auto impact = SweepAgainstSegment({origin, direction, 10.f, 1.f}, {0, 0}, {4, 0});
        return impact ? impact->Distance : -1.f;
    };
    EXPECT_FLOAT_EQ(travel({2, 5}, {0, -1}), 4.f);
    EXPECT_FLOAT_EQ(travel({9, 0}, {-1, 0}), 4.f);
    EXPECT_FLOAT_EQ(travel({2, 0.5f}, {0, 1}), 0.f);
    EXPECT_FLOAT_EQ(travel({2, 5}, {0, 1}), -1.f);
    EXPECT_FLOAT_EQ(travel({2, 12}, {0, -1}), -1.f);
}

TEST(PolygonClipper, AUnionStartsWithItsSubjectAndOtherResultsWithTheLargestPiece) {
    PolygonClipper clipper;
    auto pieces = clipper.ClipAll(Square(0, 0, 10), Square(50, 50, 30), ClipType::Union, FillRule::NonZero);
    EXPECT_EQ(SignedArea64(PolygonClipper::Choose(pieces, ReturnType::First)), 100.0);
    EXPECT_EQ(SignedArea64(PolygonClipper::Choose(pieces, ReturnType::LargestArea)), 900.0);

    pieces = clipper.ClipAll(Square(0, 0, 10), Square(2, 2, 3), ClipType::Difference, FillRule::NonZero);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(SignedArea64(pieces[0]), 100.0);
    EXPECT_EQ(SignedArea64(pieces[1]), -9.0);
}

// The point at the top of the 32-bit range is the one whose packed key marks a free slot in the search for repeats.
TEST(PolygonClipper, PartsAHoleThatTouchesTheOutlineAnywhereInRange) {
    constexpr std::int64_t Top = INT32_MAX;
    for (const std::int64_t corner : {std::int64_t{10}, Top, Top + 1}) {
        const Path64 wedge{{corner, corner}, {corner - 2, corner - 4}, {corner - 4, corner - 2}};
        PolygonClipper clipper;
        clipper.AddSubject(Square(corner - 10, corner - 10, 10));
        clipper.AddClip(wedge);
        const auto pieces = clipper.Execute(ClipType::Difference, FillRule::NonZero, 0.5);
        ASSERT_EQ(pieces.size(), 2u) << corner;
        EXPECT_EQ(SignedArea64(pieces[0]), 100.0);
        EXPECT_EQ(SignedArea64(pieces[1]), -6.0);
    }
}

TEST(PolygonClipper, TellsNothingFromFailureAndRecovers) {
    PolygonClipper clipper;
    EXPECT_TRUE(clipper.ClipAll({}, {}, ClipType::Union, FillRule::NonZero).empty());
    EXPECT_FALSE(clipper.Failed());
    EXPECT_TRUE(
        clipper.ClipAll(Square(0, 0, 10), Square(0, 0, INT64_MAX), ClipType::Intersection, FillRule::NonZero).empty());
    EXPECT_TRUE(clipper.Failed());
    EXPECT_FALSE(
        clipper.ClipAll(Square(0, 0, 10), Square(5, 5, 10), ClipType::Intersection, FillRule::NonZero).empty());
}

} // namespace
} // namespace Corvel
