/*
 * Checks the geometry along the arena's edge: the wall that gives normals and walks, the ring
 * drawn outside it, the lookup and fading of its lights, and the filling of thin gaps between a
 * zone and the border. Outlines are run through in both directions where the winding could turn a
 * normal or an offset the wrong way. The shapes are simple enough for the expected values to be
 * worked out by hand.
 */
#include "gameplay/arena/borders/BorderRing.h"
#include "gameplay/arena/borders/GameplayBordersController.h"
#include "gameplay/arena/borders/PlaygroundBorderSettings.h"
#include "gameplay/arena/edge/ArenaWall.h"
#include "gameplay/arena/edge/lights/BorderLightsSpatialHash.h"
#include "gameplay/arena/edge/lights/BorderTubeLightsView.h"
#include "gameplay/territory/TerritoryScene.h"
#include "support/EngineTest.h"

namespace Corvel {

namespace {

using Shapes::Outline;

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_LT(Distance(actual, expected), 0.002f) << actual.x << ", " << actual.y;
}

std::vector<Outline> BothWaysRound(const Outline& outline) {
    return {outline, Outline(outline.rbegin(), outline.rend())};
}

TEST(ArenaWall, FacesInwardEitherWayRoundAndHoldsItsSegmentAtACorner) {
    for (const Outline& ring : BothWaysRound(Shapes::Box(0, 0, 10, 10))) {
        const ArenaWall wall(ring, {});
        // The index of the held segment goes in and out of the call. 99 is no segment of the box,
        // so a stale index must be coped with.
        int held = 99;
        const auto edge = wall.TryResolveEdge({5.f, 0.5f}, held);
        ExpectNear(edge->InwardNormal, {0.f, 1.f});
        EXPECT_FLOAT_EQ(edge->SignedInsideDistance, 0.5f);

        // The sign follows the tangent, so the walk heads for x = 10 in either winding. Two units
        // from x = 9 are one to the corner and one up the right side: the normal is that side's,
        // and the heading is the diagonal between the two directions.
        const WallWalk walk = wall.WalkWall({9.f, 0.5f}, held, edge->ForwardTangent.x > 0.f ? 1 : -1, 2.f);
        ExpectNear(walk.Heading, FromHeading(45.f));
        ExpectNear(walk.InwardNormal, {-1.f, 0.f});

        // The right side is already nearer, at 0.5 against 0.55, but the held bottom segment is
        // kept. At a height of 0.7 the lead has grown to 0.2 and the right side takes over. This
        // stops the normal from flickering at a corner.
        ExpectNear(wall.TryResolveEdge({9.5f, 0.55f}, held)->InwardNormal, {0.f, 1.f});
        ExpectNear(wall.TryResolveEdge({9.5f, 0.7f}, held)->InwardNormal, {-1.f, 0.f});
        // At equal distance from two sides the banded normal is their blend, the diagonal (-1, 1).
        // Far from a corner it is the plain normal.
        ExpectNear(wall.ResolveInwardEdgeNormal({9.5f, 0.5f}, /*isBanded=*/true), FromHeading(135.f));
        ExpectNear(wall.ResolveInwardEdgeNormal({5.f, 0.5f}, /*isBanded=*/true), {0.f, 1.f});
    }
}

TEST(ArenaWall, WithoutARingThereIsNoRailAndNormalsComeFromTheBounds) {
    const ArenaWall wall({}, {0.f, 0.f, 10.f, 10.f});
    int held = -1;
    EXPECT_FALSE(wall.TryResolveEdge({5.f, 1.f}, held));
    // (5, 9) is nearest to the top of the bounds and (1, 5) to the left, and each normal points
    // back inside.
    ExpectNear(wall.ResolveInwardEdgeNormal({5.f, 9.f}, false), {0.f, -1.f});
    ExpectNear(wall.ResolveInwardEdgeNormal({1.f, 5.f}, false), {1.f, 0.f});
}

TEST(BorderRing, LiesOutsideEitherWayRoundAndIsNarrowerWhereItFacesUp) {
    const PlaygroundBorderSettings settings;
    for (const Outline& outline : BothWaysRound({{5.f, 0.f}, {0.f, 5.f}, {-5.f, 0.f}, {0.f, -5.f}})) {
        BorderRing ring;
        ASSERT_TRUE(ring.SetOutline(outline));
        // Two points make no ring. The refused call must leave the accepted outline in place,
        // since the vertices are built from it next.
        EXPECT_FALSE(ring.SetOutline(PointSpan(outline).first(2)));
        const auto vertices = ring.BuildVertices(settings);
        // Inner and outer vertices alternate, and the first corner comes again to close the ring:
        // (4 + 1) × 2 = 10.
        ASSERT_EQ(vertices.size(), 10u);
        for (std::size_t i = 0; i < vertices.size(); i += 2) {
            const Vector2 inner = ToVector2(vertices[i].position);
            const float width = settings.FirstBorderWidth * (inner.x == 0.f ? settings.PerspectiveScale : 1.f);
            ExpectNear(ToVector2(vertices[i + 1].position), Normalized(inner) * (5.f + width));
        }
    }
}

TEST(BorderLightsSpatialHash, ReachesBeyondItsRadiusOnlyWhenAllowed) {
    const Outline points = Shapes::Box(0, 0, 100, 100);
    BorderLightsSpatialHash hash;
    // An empty hash finds nothing, even when it may reach beyond the radius.
    EXPECT_FALSE(hash.TryFindNearest({}, 3.f, true));
    hash.Rebuild(points, 3.f);
    EXPECT_EQ(hash.TryFindNearest({101.f, -1.f}, 3.f, false), 1);
    // The nearest corner, (100, 100), is about 7.07 away: outside the radius of 3, and found only
    // when reaching further is allowed.
    EXPECT_FALSE(hash.TryFindNearest({95.f, 95.f}, 3.f, false));
    EXPECT_EQ(hash.TryFindNearest({95.f, 95.f}, 3.f, true), 2);
    EXPECT_EQ(hash.TryFindNearest({30.f, 70.f}, 3.f, true), 3);
}

class BorderTest : public EngineTest {};

TEST_F(BorderTest, LightsRiseAroundAContactFadeSlowlyAndAreHeldByANewOne) {
    const auto tube = BorderTubeLightsView::Build(Scenes::CreateEmpty("Lights").Root());
    tube->CreateBorder(Outline{{0.f, 0.f}, {0.5f, 0.f}, {1.5f, 0.f}, {0.f, 9.f}, {-0.5f, 0.f}});
    tube->ActivateAround(0, {0.f, 0.f}, 1.f);
    tube->TickActivation(0.5f);
    // Strength falls off in a straight line with distance from the contact: 1 at 0, 0.5 at 0.5 and
    // nothing from 1 on. The last light counts as a neighbour of the first.
    const float expected[] = {1.f, 0.5f, 0.f, 0.f, 0.5f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(tube->Strength(i), expected[i], 0.01f) << i;
    }

    tube->BeginFadeOut();
    tube->TickActivation(0.5f);
    EXPECT_NEAR(tube->Strength(0), 1.f - 2.f / 30.f, 0.001f);
    tube->ActivateAround(1, {0.5f, 0.f}, 1.f);
    tube->TickActivation(0.5f);
    // The new contact alone would give this light 0.5, at a distance of 0.5. It keeps the higher
    // strength it had faded to, and the fade stops.
    EXPECT_NEAR(tube->Strength(0), 1.f - 2.f / 30.f, 0.001f);
    EXPECT_NEAR(tube->Strength(1), 1.f, 0.001f);
}

TEST_F(BorderTest, OnlyAThinSliverAtTheBorderIsFilledWhereverTheOutlineStarts) {
    const TerritoryScene scene;
    const auto borders = MakeRef<GameplayBordersController>();
    // The zone's right side is dented inwards from x = 50 by this width. The probe at (49.8, 3)
    // lies in the dent, so it is inside the outline only if the dent was filled, which is expected
    // for 0.7 and not for 0.9.
    for (const float width : {0.7f, 0.9f}) {
        const Outline zone{{50.f, 0.f}, {50.f - width, 2.f}, {50.f - width, 4.f}, {50.f, 6.f}, {45.f, 7.f},
                           {40.f, 6.f}, {39.f, 4.f},         {39.f, 2.f},         {40.f, 0.f}, {45.f, -1.f}};
        for (const Outline& outline : BothWaysRound(zone)) {
            // Starting from every point also puts the dent across the end of the list, where its
            // points are no longer neighbours by index.
            for (std::size_t start = 0; start < outline.size(); ++start) {
                Outline merged = outline;
                std::ranges::rotate(merged, merged.begin() + static_cast<int>(start));
                Outline created = merged;
                borders->FillZonePlaygroundGaps(merged, &created, *scene.Arena);
                EXPECT_EQ(PolygonContains(merged, {49.8f, 3.f}), width < 0.8f) << width << " from " << start;
                EXPECT_EQ(PolygonContains(created, {49.8f, 3.f}), width < 0.8f);
                EXPECT_TRUE(PolygonContains(merged, {45.f, 3.f}));
            }
        }
    }
}

} // namespace

} // namespace Corvel
