/*
 * Checks polygon clipping through the shared helper functions, then compares the native and
 * managed libraries behind one interface. Results go into buffers supplied by the caller, and the
 * returned number counts points for a single outline and pieces for a nested buffer. Areas are
 * signed, so a hole shows as a negative one.
 */
#include "gameplay/territory/geometry/GameplayBuffers.h"
#include "gameplay/territory/geometry/VandorClipper.h"
#include "gameplay/territory/geometry/clipping/ManagedClipperLib.h"
#include "gameplay/territory/geometry/clipping/NativeClipperLib.h"
#include "support/EngineTest.h"
#include "support/Shapes.h"

namespace Corvel {
namespace {

using ClippingTest = EngineTest;
using namespace VandorClipper;
using Shapes::Box;
using Shapes::Outline;

TEST_F(ClippingTest, DeliversTheAskedPieceOrAllOfThem) {
    Outline result;
    // The squares lie apart, so the union has two pieces, and without a return type the one of
    // area 1 is delivered.
    UnionNonAlloc(Box(0, 0, 1, 1), Box(5, 5, 8, 8), result);
    EXPECT_EQ(GetSurfaceArea(result), 1.0);
    UnionNonAlloc(Box(0, 0, 1, 1), Box(5, 5, 8, 8), result, ReturnType::LargestArea);
    EXPECT_EQ(GetSurfaceArea(result), 9.0);
    // The result serves as input and output at once. The blob wins by its 8 points against the
    // square's 4, although its area is smaller.
    UnionNonAlloc(result, Shapes::Blob({20, 0}, 1.f, 8), result, ReturnType::LongestPath);
    EXPECT_EQ(result.size(), 8u);
    // Nothing remains of a box cut by a larger one, and the old content of the result must go too.
    EXPECT_EQ(DifferenceNonAlloc(Box(1, 1, 2, 2), Box(0, 0, 3, 3), result), 0);
    EXPECT_TRUE(result.empty());

    NestedBuffer pieces = GetNestedBuffer();
    // The cut from x = 3 to 4 leaves pieces of 6 * 2 and 3 * 2.
    ASSERT_EQ(ClipAllNonAlloc(Box(0, 0, 10, 2), Box(3, -1, 4, 3), ClipType::Difference, pieces), 2);
    EXPECT_EQ(GetSurfaceArea(pieces.Paths[0]), 12.0);
    EXPECT_EQ(GetSurfaceArea(pieces.Paths[1]), 6.0);
    Return(pieces);
    EXPECT_EQ(GetNestedBuffer().Count(), 0);

    InflatePathNonAlloc(Box(0, 0, 4, 4), 1.0, result);
    // Each side grows by 1 at both ends, (4 + 2) squared, with square corners. Shrinking by 3
    // exceeds half the side and leaves nothing.
    EXPECT_EQ(GetSurfaceArea(result), 36.0);
    EXPECT_EQ(InflatePathNonAlloc(Box(0, 0, 4, 4), -3.0, result), 0);
}

TEST_F(ClippingTest, TruncatesTowardZeroAndSimplifiesByDistance) {
    Outline result;
    UnionNonAlloc(Box(-0.00019f, 0.00019f, 5, 5), {}, result);
    // Four decimals are kept. Rounding or flooring would turn -0.00019 into -0.0002; cutting
    // toward zero gives -0.0001.
    EXPECT_NE(std::ranges::find(result, Vector2(-0.0001f, 0.0001f)), result.end());

    // A point 0.01 off the line between its neighbours is dropped, one 0.05 off is kept, and a box
    // only 0.01 high vanishes.
    EXPECT_EQ(UnionNonAlloc(Outline{{0, 0}, {5, -0.01f}, {10, 0}, {10, 10}, {0, 10}}, {}, result), 4);
    EXPECT_EQ(UnionNonAlloc(Outline{{0, 0}, {5, -0.05f}, {10, 0}, {10, 10}, {0, 10}}, {}, result), 5);
    EXPECT_EQ(UnionNonAlloc(Box(0, 0, 10, 0.01f), {}, result), 0);
}

TEST_F(ClippingTest, LobesThatMeetAtAPointAreSeparatePieces) {
    const Outline hourglass{{0, 0}, {6, 0}, {3, 3}, {5, 5}, {1, 5}, {3, 3}};
    const Outline touchingHole{{0, 0}, {4, 0}, {3, 4}, {5, 4}, {4, 0}, {9, -1}, {9, 9}, {0, 9}};
    NestedBuffer pieces;
    ASSERT_EQ(ClipAllNonAlloc(hourglass, {}, ClipType::Union, pieces), 2);
    EXPECT_EQ(GetSurfaceArea(pieces.Paths[1]), 4.0);
    ASSERT_EQ(ClipAllNonAlloc(touchingHole, {}, ClipType::Union, pieces), 2);
    // The triangle touching the outline at (4, 0) becomes a hole of its own: base 2, height 4,
    // wound the other way, hence -4.
    EXPECT_EQ(GetSurfaceArea(pieces.Paths[1]), -4.0);
}

TEST_F(ClippingTest, BothImplementationsAgree) {
    NativeClipperLib native;
    ManagedClipperLib managed;
    RandomStream random(5);
    for (int i = 0; i < 18; ++i) {
        const Outline subject = Shapes::Coast(random, 30.f, 150, 0.2f);
        const Outline clip = Shapes::Coast(random, 25.f, 90, 0.3f);
        // Three clip types against the alternating last flag make six combinations, each met three
        // times in 18 rounds.
        const auto type = static_cast<ClipType>(1 + i % 3);
        const auto run = [&](IClipperLib& library) {
            const PointSpan subjects[] = {subject};
            const PointSpan clips[] = {clip};
            auto results = library.ClipAll(subject, clip, type, FillRule::NonZero, i % 2);
            results.push_back(library.Clip(subjects, clips, type, FillRule::EvenOdd, ReturnType::LongestPath, i % 2));
            library.InflatePathNonAlloc(clip, 1.5, JoinType::Round, EndType::Polygon, results.emplace_back(),
                                        ReturnType::First, 2.0);
            EXPECT_TRUE(library.IsOverlapping(subject, clip, FillRule::NonZero));
            return results;
        };
        ASSERT_TRUE(run(native) == run(managed));
    }
}

TEST_F(ClippingTest, GrowingBuffersAndLeakedListsAreReported) {
    NativeClipperLib().IsOverlapping(Shapes::Blob({}, 90.f, 9000), Box(0, 0, 1, 1), FillRule::NonZero);
    EXPECT_TRUE(WasLogged("18004"));

    GameplayListPool<int> pool("Int32", 1, 8, 1);
    // The fetched list is a temporary that goes back to the pool when the statement ends, so the
    // next fetch must come out empty and be the only active one.
    pool.Fetch().push_back(3);
    const auto first = pool.Fetch();
    EXPECT_TRUE(first.empty());
    EXPECT_FALSE(WasLogged("limit exceeded"));
    // The first list is still held here, which makes two active.
    const auto second = pool.Fetch();
    EXPECT_TRUE(WasLogged("[Int32] Buffers limit exceeded. Active=2"));
}

} // namespace
} // namespace Corvel
