/*
 * Checks the shapes, counts and picks behind the zone visuals by calling builders, controllers and
 * settings directly, with no match set up. The border and shadow tests share two outlines of one
 * square, wound in opposite directions, so that winding cannot change a result. Expected values
 * follow from small coordinates, and degenerate input is tested beside the good cases. The shadow
 * and catalogue tests reuse one object across calls, because what it keeps from an earlier call is
 * part of what they check.
 */
#include "engine/render/Mesh.h"
#include "gameplay/territory/geometry/MeshUtils.h"
#include "gameplay/vfx/paint/AbsorptionParticlesController.h"
#include "gameplay/vfx/scene/DecalScatter.h"
#include "gameplay/vfx/scene/GroundplaneVariationsData.h"
#include "gameplay/vfx/zones/SmoothZoneBorderMeshBuilder.h"
#include "gameplay/vfx/zones/ZoneCornerGapsController.h"
#include "gameplay/vfx/zones/ZoneCreationController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Corvel {
namespace {

using Outline = std::vector<Vector2>;

const Outline Square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
// Starts at the same corner as Square, so the first vertices built belong to (0, 0) in both.
const Outline ClockwiseSquare{{0, 0}, {0, 4}, {4, 4}, {4, 0}};

TEST(SmoothZoneBorder, RunsInwardWhicheverWayTheOutlineGoes) {
    for (const Outline& outline : {Square, ClockwiseSquare}) {
        std::vector<SmoothZoneBorderMeshBuilder::Vertex> vertices;
        SmoothZoneBorderMeshBuilder::ComputeVerticesAndUvs(outline, 0.1f, -0.2f, vertices);
        ASSERT_EQ(vertices.size(), 8U);
        // Each corner yields two vertices, and index 1 is the inner one of (0, 0). A width of 0.1
        // along the diagonal gives 0.1 / sqrt(2) = 0.0707 on both axes; an offset to the wrong
        // side would turn them negative.
        EXPECT_NEAR(Distance(vertices[1].Position, Vector3(0.0707f, 0.0707f, -0.2f)), 0.f, 0.001f);
    }
}

TEST(SaggedShadow, MovesOnlyTheFarEdgeOfAMeshThatMatchesItsOutline) {
    const auto gaps = MakeRef<ZoneCornerGapsController>();
    const Ref<Mesh> top = MeshUtils::CreatePolygonMesh(Square);
    // Repeats its first point and shifts one corner by 0.0008. The exact comparison with (4, 0, 0)
    // below shows that positions come from the mesh, not from the outline.
    const Outline closedAndNudged{{0, 0}, {4.0008f, 0}, {4, 4}, {0, 4}, {0, 0}};
    for (const Outline& outline : {Square, ClockwiseSquare, closedAndNudged}) {
        const auto shade = MakeRef<Mesh>();
        ASSERT_TRUE(gaps->TryBuildSaggedShadowMesh(outline, *top, *shade, {0, 1}));
        EXPECT_EQ(shade->Position(1), Vector3(4, 0, 0));
        EXPECT_EQ(shade->Position(2), Vector3(4, 4.325f, 0));
    }

    const auto untouched = MakeRef<Mesh>();
    EXPECT_FALSE(gaps->TryBuildSaggedShadowMesh(Outline{{0, 0}, {4, 0}, {4, 4}}, *top, *untouched, {0, 1}));
    // Where the outline touches itself, two corners share a cell of the grid, and neither can be told apart.
    const Outline pinched{{0, 0}, {4, 0}, {2, 2}, {4, 4}, {0, 4}, {2, 2.0004f}};
    const Ref<Mesh> pinchedTop = MeshUtils::CreatePolygonMesh(pinched);
    for (const Outline& outline : {pinched, Outline{pinched.rbegin(), pinched.rend()}}) {
        EXPECT_FALSE(gaps->TryBuildSaggedShadowMesh(outline, *pinchedTop, *untouched, {0, 1}));
    }
    // The refused calls above all received this mesh, so a zero count shows that a refusal leaves
    // its output alone.
    EXPECT_EQ(untouched->VertexCount(), 0);
    // A table that a larger mesh needed holds nothing of it for the next.
    Outline circle;
    // 500 steps of 0.01256 make 6.28 radians, just short of a full turn, so the circle does not
    // close on itself.
    for (int i = 0; i < 500; ++i) {
        circle.push_back(Vector2{std::cos(i * 0.01256f), std::sin(i * 0.01256f)} * 50.f);
    }
    const auto shade = MakeRef<Mesh>();
    EXPECT_TRUE(gaps->TryBuildSaggedShadowMesh(circle, *MeshUtils::CreatePolygonMesh(circle), *shade, {0, 1}));
    EXPECT_TRUE(gaps->TryBuildSaggedShadowMesh(Square, *top, *shade, {0, 1}));
    EXPECT_FALSE(gaps->TryBuildSaggedShadowMesh(pinched, *pinchedTop, *untouched, {0, 1}));
}

TEST(ZoneCreation, TheFrontComesFromTheSideAwayFromTheTrail) {
    const auto creation = MakeRef<ZoneCreationController>(ZoneCreationController::Settings{});
    const Outline area{{0, 0}, {4, 0}, {4, -1}, {0, -1}};

    const ZoneCreationData data = creation->GenerateZoneCreationData(Outline{{0, 0}, {2, 3}, {4, 0}}, area);
    // The trail bulges upward, so the origin lies below the strip. From (2, -4) the farthest
    // corners are sqrt(4 + 16) = 4.47 away, and the stop radius is 10 more. Growing from 1 to
    // 14.47 in 0.449 is a speed of 30.
    EXPECT_NEAR(Distance(data.Origin, Vector2(2, -4)), 0.f, 0.02f);
    EXPECT_NEAR(data.StartRadius, 1.f, 0.02f);
    EXPECT_NEAR(data.StopRadius, 14.47f, 0.02f);
    EXPECT_NEAR(data.Duration, 0.449f, 0.002f);

    EXPECT_GT(creation->GenerateZoneCreationData(Outline{{0, 0}, {2, -3}, {4, 0}}, area).Origin.y, 0.f);
    // A trail that ends where it began gives no side to come from, which a zero stop radius
    // reports.
    EXPECT_EQ(creation->GenerateZoneCreationData(Outline{{1, 1}, {2, 3}, {1, 1}}, area).StopRadius, 0.f);
}

TEST(Absorption, CountsFollowTheShareWithinTheirLimits) {
    const AbsorptionSettings settings{
        .CountMultiplier = 1.5f, .ParticlesAtFullCapture = 100, .MinParticles = 5, .MaxParticles = 80};
    // A share of 0.5 gives 0.5 * 1.5 * 100 = 75, and 0.9 gives 135, cut to 80. 0.3f lies slightly
    // above 0.3, so its product can pass 45 and round up to 46.
    for (const auto& [share, count] : {std::pair{0.5f, 75}, {0.9f, 80}, {-1.f, 5}, {0.3f, 46}}) {
        EXPECT_EQ(settings.ParticleCount(share), count) << share;
    }
}

TEST(Absorption, ThePathRisesAndEndsOnTheTarget) {
    const AbsorptionSettings settings;
    const Vector3 spawn{5, 0, 0};
    const Vector3 target{-3, 2, 0};
    EXPECT_EQ(settings.PathPoint(spawn, {}, target, 0.f), spawn);
    // The path rises toward negative z, while both its ends lie at z = 0.
    EXPECT_LT(settings.PathPoint(spawn, {}, target, 0.5f).z, -3.f);
    EXPECT_EQ(settings.PathPoint(spawn, {}, target, 1.f), target);
}

TEST(DecalScatter, ACountryAlwaysGetsTheSameWellSpacedDecals) {
    const DecalScatter scatter;
    const Rect land{-30, -20, 60, 40};
    const std::vector<GroundDecal> decals = scatter.Scatter(land, "FR");
    EXPECT_EQ(decals.size(), 120U);
    EXPECT_EQ(decals, scatter.Scatter(land, "FR"));
    EXPECT_NE(decals, scatter.Scatter(land, "DE"));
    EXPECT_TRUE(scatter.Scatter({}, "FR").empty());

    for (const GroundDecal& decal : decals) {
        const auto isNear = [&](const GroundDecal& other) { return Distance(decal.Position, other.Position) < 1.999f; };
        EXPECT_TRUE(land.Contains(decal.Position));
        // Each decal counts itself at distance 0, so exactly 1 means that no other is nearer.
        EXPECT_EQ(std::ranges::count_if(decals, isNear), 1);
    }
}

} // namespace

TEST(GroundplaneVariations, APickNeverRepeatsTheOneBefore) {
    GroundplaneVariationsData catalogue({{.id = "a"}, {.id = "b"}, {.id = "c"}});
    EXPECT_EQ(catalogue.GetVariation("x")->id, "a");
    // A pick by id counts as the one before, so the first random pick must already differ from it.
    std::string previous = catalogue.GetVariation("b")->id;
    // With three entries, picks that ignored the last one would survive 30 rounds about 5 times in
    // a million.
    for (int pick = 0; pick < 30; ++pick) {
        const std::string next = catalogue.RandomVariation()->id;
        EXPECT_NE(next, previous);
        previous = next;
    }
    GroundplaneVariationsData single({{.id = "only"}});
    EXPECT_EQ(single.GetVariation("only")->id, "only");
    // A lone entry has to repeat, and an empty catalogue gives null.
    EXPECT_EQ(single.RandomVariation()->id, "only");
    EXPECT_EQ(GroundplaneVariationsData({}).RandomVariation(), nullptr);
}

} // namespace Corvel
