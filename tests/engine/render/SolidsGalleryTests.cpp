/*
 * Builds solids and a toy figure with MeshBuilder, then checks them by measurement and by picture.
 * One table of shapes feeds both the volume test and the gallery, so a new entry takes part in
 * both. The volume helper also raises test failures itself, so calling it is already a check. The
 * gallery test shoots the same scene twice, before and after adding a light, and reads pixels
 * after each shot.
 */
#include "engine/render/Light.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/solids/MeshBuilder.h"
#include "support/Gallery.h"

#include <numbers>

namespace Corvel {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Ten corners, 36 degrees apart, alternate between radius 0.7 for the tips and 0.38 for the
// notches, which makes a concave outline with five points.
std::vector<Vector2> Star() {
    std::vector<Vector2> points;
    for (int corner = 0; corner < 10; ++corner) {
        points.push_back(FromHeading(90.f + 36.f * corner) * (corner % 2 == 0 ? 0.7f : 0.38f));
    }
    return points;
}

struct Shape {
    const char* name;
    void (*add)(MeshBuilder&);
    // The expected volume, worked out apart from the mesh. The capsule's straight part is 1.4 - 2
    // * 0.4 = 0.6 long and its two ends make one sphere. The mirrored entry counts both copies, 2
    // * 0.226, which do not overlap because the offset 0.35 exceeds the radius 0.3.
    float volume;
};

const Shape Shapes[] = {
    {"sphere", [](MeshBuilder& b) { b.Sphere(0.6f); }, 4.f / 3.f * Pi * 0.216f},
    {"capsule", [](MeshBuilder& b) { b.Capsule(0.4f, 1.4f); }, Pi * 0.16f * (0.6f + 0.4f * 4.f / 3.f)},
    {"box", [](MeshBuilder& b) { b.RoundedBox({1.f, 0.8f, 1.f}, 0.2f); }, 0.73f},
    {"cone", [](MeshBuilder& b) { b.Cone(0.6f, 0.f, 1.4f, 0.08f); }, 0.5f},
    {"cylinder", [](MeshBuilder& b) { b.Cylinder(0.5f, 1.f); }, Pi * 0.25f},
    {"torus", [](MeshBuilder& b) { b.Torus(0.45f, 0.2f); }, 2.f * Pi* Pi * 0.45f * 0.04f},
    {"lathe", [](MeshBuilder& b) { b.Lathe({{0.f, -0.5f}, {0.6f, 0.f}, {0.6f, 0.f}, {0.f, 0.7f}}); }, Pi * 0.144f},
    {"slab", [](MeshBuilder& b) { b.Slab(Star(), 0.35f, 0.1f); }, 0.255f},
    {"mirrored", [](MeshBuilder& b) { b.Sphere(0.3f).Scale({1.f, 2.f, 1.f}).Move({0.35f, 0.f, 0.f}).Mirror(); },
     0.452f},
};

Ref<Mesh> Build(const Shape& shape, Color color = Colors::White) {
    MeshBuilder builder;
    shape.add(builder);
    // The colour goes on every part, including those made by mirroring.
    builder.All().Paint(color);
    return builder.Build(shape.name);
}

Ref<Mesh> Drop(Color body) {
    MeshBuilder model;
    model.Segments(32).Sphere(0.7f).Scale({1.f, 0.9f, 1.f}).Paint(body);
    model.Cone(0.54f, 0.f, 0.75f, 0.06f).Move({0.f, 0.72f, 0.f}).Paint(body);
    // Mirroring comes after the move, so that the copy lands on the other side of the middle.
    model.Segments(16).Sphere(0.2f).Scale({1.1f, 0.7f, 1.3f}).Move({0.33f, -0.58f, -0.15f}).Paint(body).Mirror();
    model.Sphere(0.18f).Scale({1.f, 1.15f, 0.5f}).Move({0.23f, 0.08f, -0.63f}).Mirror();
    // The dark pupil reaches z = -0.745 and the eye behind it only -0.72, so the pupil stays
    // visible.
    model.Sphere(0.09f).Scale({1.f, 1.15f, 0.5f}).Move({0.21f, 0.06f, -0.7f}).Paint(Color::Hex(0x232A4D)).Mirror();
    model.Torus(0.14f, 0.025f, 120.f).Rotate({-90.f, 0.f, 0.f}).Move({0.f, -0.1f, -0.67f}).Paint(Color::Hex(0x232A4D));
    return model.Build("Drop");
}

/// The volume that the mesh's triangles enclose, each counted from its outward face; checks that each faces as its
/// normals do.
float EnclosedVolume(const Mesh& mesh) {
    // For a closed surface the choice of point cancels out. A point away from the middle lets a
    // gap change the sum.
    const Vector3 anywhere(3.f, -2.f, 1.f);
    float volume = 0.f;
    for (std::size_t first = 0; first < mesh.Indices().size(); first += 3) {
        const MeshVertex& a = mesh.Vertices()[mesh.Indices()[first]];
        const MeshVertex& b = mesh.Vertices()[mesh.Indices()[first + 1]];
        const MeshVertex& c = mesh.Vertices()[mesh.Indices()[first + 2]];
        const Vector3 face = Cross(b.position - a.position, c.position - a.position);
        // The signed volume of the tetrahedron between the triangle and the point: triangles
        // facing the point count negative, the others positive.
        volume += Dot(a.position - anywhere, face) / 6.f;
        // The cross product of a small triangle is tiny, so it is scaled up before normalizing.
        // The limit 0.5 allows up to 60 degrees between the face and its averaged normals.
        EXPECT_GT(Dot(Normalized(face * 1e6f), Normalized(a.normal + b.normal + c.normal)), 0.5f);
    }
    return volume;
}

// The volume comes out right only for a closed surface that is wound outward everywhere.
TEST(MeshBuilder, SolidsAreClosedAndFaceOutward) {
    for (const Shape& shape : Shapes) {
        SCOPED_TRACE(shape.name);
        // Flat facets cut inside the curves, hence the 8 percent tolerance.
        EXPECT_NEAR(EnclosedVolume(*Build(shape)), shape.volume, shape.volume * 0.08f);
    }
}

// A rim, a tube or a bevel taken in one step a quarter turn is cut coarser, and the solid stays closed; where the rim
// is small beside the solid, it keeps its volume.
TEST(MeshBuilder, OneStepAQuarterTurnCutsRimsTubesAndBevelsCoarser) {
    struct Case {
        const char* name;
        void (*add)(MeshBuilder&);
        // False for the torus, whose whole body is the tube: a square cut from a circle keeps only
        // 2 / Pi, about 64 percent, of its area.
        bool isRimSmall;
    };
    const Case cases[] = {
        {"rounded cylinder", [](MeshBuilder& b) { b.Cylinder(0.5f, 0.3f, 0.04f); }, true},
        {"rounded cone", [](MeshBuilder& b) { b.Cone(0.6f, 0.f, 1.4f, 0.08f); }, true},
        {"bevelled slab", [](MeshBuilder& b) { b.Slab(Star(), 0.35f, 0.03f); }, true},
        {"torus", [](MeshBuilder& b) { b.Torus(0.45f, 0.2f); }, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        MeshBuilder fine;
        each.add(fine);
        MeshBuilder coarse;
        // The step count is set before the solid is added, so that the solid is built with it.
        each.add(coarse.Steps(1));
        const Ref<Mesh> fineMesh = fine.Build();
        const Ref<Mesh> coarseMesh = coarse.Build();
        EXPECT_LT(coarseMesh->Indices().size(), fineMesh->Indices().size() * 3 / 4);
        const float fineVolume = EnclosedVolume(*fineMesh);
        const float coarseVolume = EnclosedVolume(*coarseMesh);
        EXPECT_GT(coarseVolume, 0.f);
        if (each.isRimSmall) {
            EXPECT_NEAR(coarseVolume, fineVolume, fineVolume * 0.03f);
        }
    }
}

using SolidsGallery = Gallery;

TEST_F(SolidsGallery, ToysAreLitFromTheUpperLeftUntilALightSaysOtherwise) {
    // Indexed in step with the shapes, so it needs at least as many colours as there are entries.
    const uint32_t palette[] = {0xFF6161, 0xFFC233, 0x4FD167, 0x9B6BFF, 0xFFFFFF,
                                0xFF7AC2, 0x2FD6B8, 0xFFC233, 0x232A4D};
    View().SetBackgroundColor(Color::Hex(0xFBF6EA));
    for (int index = 0; const Shape& shape : Shapes) {
        Node& node = MeshRenderer::Build(Stage(), Build(shape, Color::Hex(palette[index])))->Owner();
        // Fills rows of three from the upper left: index 0 lands at (-1.7, 3.6) and index 8 at
        // (1.7, 0).
        node.SetLocalPosition({1.7f * (index % 3 - 1), 3.6f - 1.8f * (index / 3), 0.f});
        node.SetLocalRotation(Euler(-25.f, 0.f, 0.f) * Euler(0.f, 30.f, 0.f));
        ++index;
    }
    MeshRenderer::Build(Stage(), Drop(Color::Hex(0xFF6161)))->Owner().SetLocalPosition({-1.2f, -2.8f, 0.f});
    Node& squashed = MeshRenderer::Build(Stage(), Drop(Color::Hex(0x3E9BFF)))->Owner();
    squashed.SetLocalPosition({1.1f, -2.8f, 0.f});
    // One negative axis turns the winding of the triangles around, which tests that the front is
    // still the side drawn.
    squashed.SetLocalScale({-1.5f, 1.2f, 1.5f});

    // Both points lie on the sphere at (-1.7, 3.6), on either side of its centre, so only the
    // shading differs between them.
    const Vector3 upperLeft(-2.05f, 3.85f, 0.f);
    const Vector3 lowerRight(-1.35f, 3.3f, 0.f);
    Shoot("solids");
    EXPECT_GT(PixelAt(upperLeft).r, PixelAt(lowerRight).r + 20);
    // The pupil at x = 0.21 is scaled by 1.5 to about 0.31 from the figure's centre.
    EXPECT_TRUE(Matches(PixelAt(1.1f + 0.31f, -2.75f), Color::Hex(0x232A4D), 40)) << "a mirrored model shows its face";

    // The light points up and to the left, so it shines from the lower right and must reverse the
    // earlier comparison.
    Stage().CreateChild("Light").Add<Light>().Owner().SetRotation(LookRotation({-1.f, 1.f, 0.3f}));
    Shoot("solids-relit");
    EXPECT_LT(PixelAt(upperLeft).r + 20, PixelAt(lowerRight).r);
}

} // namespace
} // namespace Corvel
