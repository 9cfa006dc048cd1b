/*
 * Each test builds a playground under a fresh node, and the geometry it derives from a 40 by 30
 * rectangle is checked: mapped points, fill mesh, minimap size and the two lines.
 * GeneratePlayground is the step that brings in the arena; before it, points pass through unmoved
 * and the border draws nothing. The lines are then measured against the outline the playground
 * itself reports.
 */
#include "engine/math/Rect.h"
#include "engine/render/CommandList.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "online/lobby/PartyPlayground.h"
#include "online/simulation/arena/PolygonArena.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace Corvel {
namespace {

using Lockstep::Fixed;
using Simulation::FixedVector2;
using Simulation::PolygonArena;

using PartyPlaygroundTest = EngineTest;

// The corner at the origin puts the bottom edge on y = 0, so a low point's y is also its distance
// from that edge.
PolygonArena Rectangle(int width, int height) {
    return PolygonArena({{0, 0}, {width, 0}, {width, height}, {0, height}});
}

FixedVector2 At(float x, float y) {
    return {Fixed::FromFloat(x), Fixed::FromFloat(y)};
}

TEST_F(PartyPlaygroundTest, PointsNearTheRimMoveOutOntoTheDrawnRimAndOthersStay) {
    const Ref<PartyPlayground> playground = PartyPlayground::Build(Node::Create("Match"));
    // Before the arena is known, nothing moves.
    EXPECT_NEAR(playground->ToVisual(At(10.f, 0.05f)).y, 0.05f, 1e-4f);
    playground->GeneratePlayground(Rectangle(40, 30));

    // At 0.05 from the edge the point is pushed 0.4 outwards, to y = -0.35, and x stays. At 0.2 it
    // is left alone, so the cutoff lies between the two.
    const Vector2 nearRim = playground->ToVisual(At(10.f, 0.05f));
    EXPECT_NEAR(nearRim.x, 10.f, 1e-3f);
    EXPECT_NEAR(nearRim.y, 0.05f - 0.4f, 1e-3f);
    const Vector2 inside = playground->ToVisual(At(10.f, 0.2f));
    EXPECT_NEAR(inside.y, 0.2f, 1e-4f);
}

TEST_F(PartyPlaygroundTest, TheFillSpansItsTextureOnceAndSizesTheMinimap) {
    const Ref<PartyPlayground> playground = PartyPlayground::Build(Node::Create("Match"));
    playground->GeneratePlayground(Rectangle(40, 30));

    const Rect bounds = Rect::Around(playground->Outline());
    EXPECT_NEAR(playground->MinimapOrthographicSize(), bounds.width * 0.5f + 10.f, 1e-4f);
    EXPECT_GT(bounds.width, 40.f) << "the outline lies out on the rim";
    const Ref<Mesh>& fill = playground->Shadow()->GetMesh();
    ASSERT_TRUE(fill);
    // The range starts inverted so that the first vertex can set both ends; a mesh without
    // vertices would leave low at 1 and fail below.
    Vector2 low(1.f);
    Vector2 high(0.f);
    for (const MeshVertex& vertex : fill->Vertices()) {
        low = glm::min(low, vertex.uv);
        high = glm::max(high, vertex.uv);
    }
    EXPECT_NEAR(low.x, 0.f, 1e-5f);
    EXPECT_NEAR(low.y, 0.f, 1e-5f);
    EXPECT_NEAR(high.x, 1.f, 1e-5f);
    EXPECT_NEAR(high.y, 1.f, 1e-5f);
}

TEST_F(PartyPlaygroundTest, TheLinesRingTheOutlineAndASecondArenaDoesNotWidenThemAgain) {
    const Ref<PartyPlayground> playground = PartyPlayground::Build(Node::Create("Match"));
    LineRenderer& border = *playground->BorderLine();
    LineRenderer& underline = *playground->Underline();
    // The bases must be read before the first generation, because afterwards the lines already
    // carry the factor.
    const float borderWidth = border.WidthMultiplier();
    const float underlineWidth = underline.WidthMultiplier();
    const float underlineY = underline.Owner().LocalPosition().y;

    // Outside a team battle the lines stand 1.15 out and are 1.15 as wide.
    for (int generation = 0; generation < 2; ++generation) {
        // The second pass must again give 1.15 times the base, not 1.15 * 1.15 = 1.3225.
        playground->GeneratePlayground(Rectangle(40, 30));
        EXPECT_NEAR(border.WidthMultiplier(), borderWidth * 1.15f, 1e-5f);
        EXPECT_NEAR(underline.WidthMultiplier(), underlineWidth * 1.15f, 1e-5f);
        EXPECT_NEAR(underline.Owner().LocalPosition().y, underlineY * 1.15f, 1e-5f);
    }
    const auto& outline = playground->Outline();
    // Equal counts are asserted first because the loop indexes the outline by line position.
    ASSERT_EQ(border.PositionCount(), std::ssize(outline));
    for (int index = 0; index < border.PositionCount(); ++index) {
        const Vector2 point = outline[static_cast<std::size_t>(index)];
        EXPECT_NEAR(glm::distance(Vector2(border.GetPosition(index)), point), 1.15f, 1e-3f) << index;
        // The distance alone would also accept a point shifted 1.15 inwards.
        EXPECT_FALSE(Rect::Around(outline).Contains(Vector2(border.GetPosition(index)))) << index;
    }

    // Factors of 1 restore the starting values only if they apply to the bases, not to the current
    // widths.
    playground->ApplyBorderWidths(1.f, 1.f);
    EXPECT_NEAR(border.WidthMultiplier(), borderWidth, 1e-5f);
    EXPECT_NEAR(underline.Owner().LocalPosition().y, underlineY, 1e-5f);
}

TEST_F(PartyPlaygroundTest, ALineIsDrawnIntoACommandListOnlyOnceItHasPoints) {
    const Ref<PartyPlayground> playground = PartyPlayground::Build(Node::Create("Match"));
    const auto commands = MakeRef<CommandList>();
    // The list has to be empty after this draw, or the last check would not show that the second
    // draw added something.
    commands->DrawRenderer(*playground->BorderLine());
    EXPECT_TRUE(commands->IsEmpty());
    playground->GeneratePlayground(Rectangle(40, 30));
    commands->DrawRenderer(*playground->BorderLine());
    EXPECT_FALSE(commands->IsEmpty());
}

} // namespace
} // namespace Corvel
