#include "engine/render/Mesh.h"
#include "gameplay/vfx/trails/TrailMesh.h"

#include <gtest/gtest.h>

namespace Corvel {
namespace {

constexpr float Tolerance = 0.01f;

void Draw(TrailMesh& trail, std::initializer_list<Vector2> points) {
    for (const Vector2 point : points) {
        trail.Append(point);
    }
}

/// The vertex that a strip's last triangle ends on.
LineVertex LastDrawn(const TrailMesh& trail, int strip) {
    const Mesh& mesh = *trail.GetMesh();
    const SubMesh range = mesh.GetSubMesh(strip);
    return mesh.Vertices<LineVertex>()[mesh.Indices()[range.firstIndex + range.indexCount - 1]];
}

TEST(TrailMesh, ASharpTurnGetsOnePointThatTheNextAppendRoundsOff) {
    TrailMesh trail;
    Draw(trail, {{0, 0}, {2, 0}, {4, 0}, {4, 2}});
    ASSERT_EQ(trail.PointCount(), 5);
    EXPECT_EQ(trail.Points()[3], Vector2(4, 1));

    trail.Append({4, 4});
    ASSERT_EQ(trail.PointCount(), 6);
    EXPECT_EQ(trail.Points()[3], Vector2(4.125f, 0.875f));
    EXPECT_NEAR(trail.Length(), 8.f, Tolerance);
}

TEST(TrailMesh, TheLeadingPointStretchesThePictureButNotThePoints) {
    TrailMesh trail;
    Draw(trail, {{0, 0}, {1, 0}});
    trail.UpdateLeadingPoint({3, 0});

    EXPECT_EQ(trail.Points().back(), Vector2(1, 0));
    const LineVertex head = LastDrawn(trail, TrailMesh::MainStrip);
    EXPECT_NEAR(Distance(head.Position, Vector3(3.f, -0.5f, 0.f)), 0.f, Tolerance);
    EXPECT_NEAR(head.Distance, 3.f, Tolerance);
    EXPECT_GE(trail.GetMesh()->GetBounds().max.x, 3.f);
}

TEST(TrailMesh, RepeatsAndReversalsLeaveEveryVertexFinite) {
    TrailMesh trail;
    Draw(trail, {{0, 0}, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {1, 0}});
    for (const LineVertex& vertex : trail.GetMesh()->Vertices<LineVertex>().first(4 * trail.PointCount())) {
        EXPECT_LT(Magnitude(vertex.Position), 2.f);
    }
}

TEST(TrailMesh, ALongTrailKeepsItsStripsApartAsItGrowsAndGivesItsMemoryBack) {
    TrailMesh trail;
    trail.SetShape({.Main = {0.5f, 1.f}, .Cut = {0.6f, 2.f}, .Overlay = TrailStrip{0.9f, 3.f}});
    for (int i = 0; i <= 1000; ++i) {
        trail.Append({static_cast<float>(i), 0.f});
    }
    for (int strip = 0; strip < trail.StripCount(); ++strip) {
        EXPECT_EQ(LastDrawn(trail, strip).Position.x, 1000.f);
        EXPECT_EQ(LastDrawn(trail, strip).Position.z, static_cast<float>(strip + 1));
    }

    trail.Clear();
    EXPECT_EQ(trail.GetMesh()->VertexCount(), TrailMesh::InitialCapacity);
    EXPECT_EQ(trail.GetMesh()->GetSubMesh(TrailMesh::MainStrip).indexCount, 0);
}

} // namespace

} // namespace Corvel
