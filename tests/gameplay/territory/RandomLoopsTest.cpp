/*
 * Plays random captures on bare outlines and checks after each that the geometry still holds. A
 * seed drives the arena and the walks; a walk becomes a trail, Capture adds its loop and ribbon to
 * one zone, and Cut takes that zone out of the others. The capture has to come before the cuts,
 * because the grown outline is the one they subtract. A zone that loses its last piece stays in
 * the list as an empty outline and is passed over.
 */
#include "engine/math/Triangulator.h"
#include "gameplay/territory/RandomTrails.h"
#include "gameplay/territory/geometry/MathUtils.h"
#include "gameplay/territory/geometry/TrailUtils.h"
#include "gameplay/territory/geometry/VandorClipper.h"
#include "gameplay/territory/geometry/ZoneShapePointUtils.h"
#include "gameplay/territory/geometry/ZoneUtils.h"
#include "support/EngineTest.h"
#include "support/Shapes.h"

namespace Corvel {
namespace {

using MathUtils::GetPolygonSurface;
using Shapes::Outline;

using namespace RandomTrails;

/// Zones as bare outlines, grown and cut by the geometry that real zones use.
class RandomLoopsTest : public EngineTest, public testing::WithParamInterface<int> {
protected:
    // The crossing is exact, but it is -1 when the step from end to inner meets no edge; the
    // nearest point then stands in.
    static int JoinIndex(const Outline& zone, Vector2 end, Vector2 inner) {
        const int crossed = ZoneUtils::FindNearestZonePointIndexByCrossing(zone, end, inner);
        return crossed >= 0 ? crossed : ZoneUtils::FindNearestZonePointIndexByDistance(zone, end);
    }

    void Capture(Outline& zone, const Outline& trail) {
        Outline left = Side(trail, TrailRadius);
        // The joins look from the second point at either end towards the third, so the side needs
        // three points or more. Walk returns no trail shorter than four.
        const int start = JoinIndex(zone, left[1], left[2]);
        const int end = JoinIndex(zone, left[left.size() - 2], left[left.size() - 3]);
        Outline created;
        // The larger surface picks the direction, and a tie goes clockwise. It is not the area
        // created.
        if (ZoneUtils::ComputeZoneClockwiseSurface(zone, left, start, end) >=
            ZoneUtils::ComputeZoneCounterClockwiseSurface(zone, left, start, end)) {
            ZoneUtils::GetCreatedAreaClockwise(zone, left, start, end, created);
        } else {
            ZoneUtils::GetCreatedAreaCounterClockwise(zone, left, start, end, created);
        }
        Outline ribbon;
        // The ribbon is built from left alone, so the other side has to be joined to it first, and
        // the loop above has to be done with it by then.
        TrailUtils::CombinePoints(left, Side(trail, -TrailRadius));
        TrailUtils::ExtendMergeTrailEndpoints(left, ribbon);
        for (Outline* addition : {&created, &ribbon}) {
            // Clipping to the arena comes before the union, or the zone would grow past the coast.
            VandorClipper::IntersectionNonAlloc(*addition, _arena, *addition, ReturnType::LargestArea);
            VandorClipper::UnionNonAlloc(zone, *addition, zone);
        }
        ZoneUtils::NormalizeZoneContour(zone);
    }

    static void Cut(Outline& victim, const Outline& by) {
        NestedBuffer pieces;
        VandorClipper::ClipAllNonAlloc(victim, by, ClipType::Difference, pieces);
        // A loss below the minimum leaves the victim untouched, so a thin overlap may stay; the
        // test's slack allows for it.
        if (!ZoneUtils::IsAreaLossBelowMinimum(victim, pieces.Paths)) {
            const int kept = ZoneUtils::SelectSurvivingZonePiece(pieces.Paths, {ZoneUtils::CalculateCenter(victim)});
            victim = kept < 0 ? Outline() : pieces.Paths[kept];
            ZoneUtils::NormalizeZoneContour(victim);
        }
    }

    // Sums the triangles' absolute areas. Triangles that overlap or leave the outline make the sum
    // larger than the outline's area, so the two agree only for a sound triangulation.
    float TriangulatedArea(const Outline& zone) {
        const auto indices = _triangulator.Triangulate(zone);
        double area = 0.0;
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            area += std::abs(Orientation(zone[indices[i]], zone[indices[i + 1]], zone[indices[i + 2]])) / 2;
        }
        return static_cast<float>(area);
    }

    // Declared before the arena, whose initialiser draws from it; members are initialised in the
    // order of declaration.
    RandomStream _random{static_cast<std::uint64_t>(GetParam())};
    Outline _arena = Shapes::Coast(_random, 70.f, 260, 0.03f);
    Triangulator _triangulator;
};

TEST_P(RandomLoopsTest, ZonesGrowStayInsideAndKeepApart) {
    std::vector<Outline> zones;
    for (const Vector2 spawn : Shapes::Blob({}, 28.f, 6)) {
        zones.push_back(ZoneShapePointUtils::GetStartCircle(spawn, 5.f));
    }
    // The count goes up only once a trail has come back, so a failed walk or an empty zone is
    // tried again with the same kind of loop.
    for (int loop = 0; loop < 125;) {
        Outline& zone = zones[_random.Range(0, 6)];
        const auto kind = static_cast<LoopKind>(loop % static_cast<int>(LoopKind::Count));
        const Outline trail = zone.empty() ? Outline() : Walk(_random, _arena, zone, kind);
        if (trail.empty()) {
            continue;
        }
        SCOPED_TRACE(loop++);
        const Outline before = zone;
        Capture(zone, trail);

        // The area swept if the whole outline moved by the tolerance: a perimeter of 40 allows 1.
        const float slack = Perimeter(zone) * Tolerance;
        ASSERT_LE(AreaOf(before, zone, ClipType::Difference), slack);
        ASSERT_LE(AreaOf(zone, _arena, ClipType::Difference), slack);
        ASSERT_NEAR(TriangulatedArea(zone), ZoneUtils::GetSignedArea(zone), 0.1f);
        ASSERT_FALSE(ZoneUtils::IsSelfIntersecting(zone));
        for (Outline& other : zones) {
            if (&other != &zone) {
                Cut(other, zone);
                ASSERT_LE(AreaOf(other, zone, ClipType::Intersection), slack);
                ASSERT_NEAR(TriangulatedArea(other), GetPolygonSurface(other), 0.1f);
                ASSERT_FALSE(ZoneUtils::IsSelfIntersecting(other));
            }
        }
    }
}

// The larger seeds pinch a zone to a point, which rounding then turns into a crossing.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomLoopsTest,
                         testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 62, 87, 122, 143, 157, 197, 561, 582));

} // namespace
} // namespace Corvel
