/*
 * Feeds points to a TrailMesh and checks the points it keeps, its length and the vertices it
 * writes. Append adds lasting points, while UpdateLeadingPoint and HoldLeadingPoint move a
 * temporary head beyond the last of them, the latter leaving the vertices for a later write.
 * Strips are submeshes of one mesh, whose vertex buffer may be larger than the part in use, so the
 * tests look only at the vertices that belong to points or are drawn.
 */
#include "engine/render/Mesh.h"
#include "gameplay/vfx/trails/TrailMesh.h"

#include <gtest/gtest.h>

#include <functional>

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
    // The strip's number is also its submesh's. The strip must have something drawn, since with an
    // indexCount of 0 there is no last index to read.
    const Mesh& mesh = *trail.GetMesh();
    const SubMesh range = mesh.GetSubMesh(strip);
    return mesh.Vertices<LineVertex>()[mesh.Indices()[range.firstIndex + range.indexCount - 1]];
}

TEST(TrailMesh, ASharpTurnGetsOnePointThatTheNextAppendRoundsOff) {
    TrailMesh trail;
    Draw(trail, {{0, 0}, {2, 0}, {4, 0}, {4, 2}});
    ASSERT_EQ(trail.PointCount(), 5);
    // The right angle at (4, 0) puts an extra point halfway to (4, 2).
    EXPECT_EQ(trail.Points()[3], Vector2(4, 1));

    trail.Append({4, 4});
    ASSERT_EQ(trail.PointCount(), 6);
    // With a point known on either side, the extra one moves to the Catmull-Rom midpoint of (2,
    // 0), (4, 0), (4, 2) and (4, 4): x = (-2 + 36 + 36 - 4) / 16 = 4.125 and y = (18 - 4) / 16 =
    // 0.875.
    EXPECT_EQ(trail.Points()[3], Vector2(4.125f, 0.875f));
    // The length stays the sum of four straight steps of 2. Measured through the moved point it
    // would be about 8.016, which Tolerance would not let pass.
    EXPECT_NEAR(trail.Length(), 8.f, Tolerance);
}

TEST(TrailMesh, TheLeadingPointStretchesThePictureButNotThePoints) {
    TrailMesh trail;
    Draw(trail, {{0, 0}, {1, 0}});
    trail.UpdateLeadingPoint({3, 0});

    EXPECT_EQ(trail.Points().back(), Vector2(1, 0));
    const LineVertex head = LastDrawn(trail, TrailMesh::MainStrip);
    // The strip ends on its lower edge, half a width below the head.
    EXPECT_NEAR(Distance(head.Position, Vector3(3.f, -0.5f, 0.f)), 0.f, Tolerance);
    EXPECT_NEAR(head.Distance, 3.f, Tolerance);
    EXPECT_GE(trail.GetMesh()->GetBounds().max.x, 3.f);
}

/// A head held back while nobody looks, then written, leaves the mesh as a head written every frame would have.
TEST(TrailMesh, AHeldHeadDrawsWhatAWrittenOneWouldHave) {
    const TrailShape wide{.Main = {0.7f, 1.f}, .Cut = {0.9f, 2.f}};
    struct Case {
        const char* name;
        bool correctsAngles;
        /// What happens after the held heads, before the picture is compared.
        std::function<void(TrailMesh&)> then;
    };
    const Case cases[] = {
        {"written", true, [](TrailMesh& trail) { trail.WriteHeldLeadingPoint(); }},
        {"appended", true, [](TrailMesh& trail) { trail.Append({7, 3}); }},
        {"appended with corners kept", false, [](TrailMesh& trail) { trail.Append({7, 3}); }},
        {"reshaped", true, [&](TrailMesh& trail) { trail.SetShape({.Main = wide.Main, .Cut = wide.Cut}); }},
        {"rebuilt", true, [](TrailMesh& trail) { trail.Rebuild(); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TrailMesh written;
        TrailMesh held;
        for (TrailMesh* trail : {&written, &held}) {
            trail->SetShape({.CorrectsAngles = test.correctsAngles});
            Draw(*trail, {{0, 0}, {2, 0}, {4, 1}});
        }
        // The last head falls back from (6, 3), so a retreat is covered as well. Length and bounds
        // must agree at once, while the held vertices are still behind.
        for (const Vector2 head : {Vector2(5, 1), Vector2(6, 3), Vector2(5.5f, 2)}) {
            written.UpdateLeadingPoint(head);
            held.HoldLeadingPoint(head);
            EXPECT_EQ(held.Length(), written.Length());
            EXPECT_EQ(held.GetMesh()->GetBounds().max, written.GetMesh()->GetBounds().max);
        }
        test.then(written);
        test.then(held);
        // Where the step before has already dealt with the held head, this call must change
        // nothing.
        held.WriteHeldLeadingPoint();
        const auto vertices = [](const TrailMesh& trail) {
            // Takes just the vertices in use, four for each point, as the buffer beyond them may
            // hold anything.
            return trail.GetMesh()->Vertices<LineVertex>().first(4 * trail.PointCount());
        };
        ASSERT_EQ(held.PointCount(), written.PointCount());
        for (int i = 0; i < 4 * written.PointCount(); ++i) {
            EXPECT_EQ(vertices(held)[i].Position, vertices(written)[i].Position) << "vertex " << i;
            EXPECT_EQ(vertices(held)[i].Distance, vertices(written)[i].Distance) << "vertex " << i;
        }
        EXPECT_EQ(held.GetMesh()->GetBounds().min, written.GetMesh()->GetBounds().min);
        EXPECT_EQ(held.GetMesh()->GetBounds().max, written.GetMesh()->GetBounds().max);
    }
}

TEST(TrailMesh, RepeatsAndReversalsLeaveEveryVertexFinite) {
    TrailMesh trail;
    // Repeated points give a step of no length and so no direction, and turning straight back
    // gives opposite ones; both could lead to a division by zero.
    Draw(trail, {{0, 0}, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {1, 0}});
    for (const LineVertex& vertex : trail.GetMesh()->Vertices<LineVertex>().first(4 * trail.PointCount())) {
        // A comparison with NaN is false, so this one check catches NaN and infinity as well as
        // stray spikes.
        EXPECT_LT(Magnitude(vertex.Position), 2.f);
    }
}

TEST(TrailMesh, ALongTrailKeepsItsStripsApartAsItGrowsAndGivesItsMemoryBack) {
    TrailMesh trail;
    // The second numbers are the depths 1, 2 and 3, which let the loop below recognise each strip
    // by its z. A strip that lost its place while the buffer grew would end on the wrong depth or
    // short of x = 1000.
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
