/*
 * Checks helpers of the ground against small shapes whose answers can be worked out by hand:
 * polygon meshes, camera visibility, containers for gameplay nodes and the reflection material of
 * zones. Each test builds its own nodes and materials in the fixture's scene. The visibility and
 * reflection tests depend on order, since they ask the same question before and after a camera or
 * a feature switch is set.
 */
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "features/FeatureTest.h"
#include "gameplay/GameLayers.h"
#include "gameplay/territory/arena/ZonesTexturesReworkConfig.h"
#include "gameplay/territory/arena/ZonesTexturesReworkController.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "gameplay/territory/geometry/MainCameraVisibilityUtils.h"
#include "gameplay/territory/geometry/MeshUtils.h"
#include "support/Shapes.h"

namespace Corvel {
namespace {

using GameplayUtilsTest = FeatureTest;

TEST_F(GameplayUtilsTest, AnOutlineBecomesAMeshOfExactlyItsPointsWithTheGroundUnderIt) {
    // Two points enclose no area, so no mesh comes back.
    EXPECT_FALSE(MeshUtils::CreatePolygonMesh(PointSpan(Shapes::Box(0, 0, 1, 1)).first(2)));
    const auto outline = Shapes::Blob({75, 0}, 20.f, 90, 5, 0.4f);

    const Ref<Mesh> mesh = MeshUtils::CreatePolygonMesh(outline);
    ASSERT_TRUE(mesh);
    const auto indices = mesh->Indices();
    EXPECT_EQ(mesh->VertexCount(), 90);
    EXPECT_NEAR(MeshUtils::GetFlatMeshArea(*mesh), PolygonSignedArea(outline), 0.01);
    EXPECT_LT(Orientation(outline[indices[0]], outline[indices[1]], outline[indices[2]]), 0.0);
    // UVs are the point's own coordinates divided by 75, not a position within the outline's box.
    EXPECT_EQ(Vector2(mesh->Read(7, VertexAttribute::Uv0)), outline[7] / 75.f);
    EXPECT_EQ(Vector3(mesh->Read(7, VertexAttribute::Normal)), Vector3(0, 0, -1));

    // The radius counts: 0.3 - 0.5 reaches x = -0.2, outside the box, while 0.6 - 0.5 stays inside
    // at 0.1.
    EXPECT_TRUE(MeshUtils::AreAnyOutside({0.3f, 5}, 0.5f, Shapes::Box(0, 0, 9, 9)));
    EXPECT_FALSE(MeshUtils::AreAnyOutside({0.6f, 5}, 0.5f, Shapes::Box(0, 0, 9, 9)));
}

TEST_F(GameplayUtilsTest, VisibilityTakesAMarginAndHasAnAnswerWithoutACamera) {
    using namespace MainCameraVisibilityUtils;
    // These two must run before the camera is created. Without one, an outline counts as visible
    // however far off it is, but a point does not.
    EXPECT_TRUE(IsVisible(Shapes::Box(900, 900, 901, 901), 0.f));
    EXPECT_FALSE(IsWorldPointVisible({}, Vector3(1.f), 0.f));

    auto& camera = Node::Create("Camera").Add<Camera>();
    camera.Owner().SetPosition({0, 0, -20});
    const Frustum planes = TryCalculateFrustumPlanes(camera).value();
    EXPECT_FALSE(IsWorldPointVisible({0, 50, 0}, Vector3(1.f), 0.f, planes));
    // The margin is in world units: 49 of the 50 units up to the point are forgiven, which brings
    // it back into view.
    EXPECT_TRUE(IsWorldPointVisible({0, 50, 0}, Vector3(1.f), 49.f, planes));
    camera.SetEnabled(false);
    EXPECT_FALSE(TryCalculateFrustumPlanes(camera));
}

TEST_F(GameplayUtilsTest, ContainersAreMadeOnceUnderTheirParents) {
    auto& containers = Node::Create("Gameplay").Add<GameplayContainerController>();
    const Handle<Node> fifth = containers.GetContainer(ContainerEnum::Player, 5);
    EXPECT_EQ(fifth->Path(), "Gameplay/Players Container/Player_5 Container");
    EXPECT_EQ(fifth, &containers.GetContainer(ContainerEnum::Player, 5));
    // The second call fails before a frame has run, so the controller forgets a container at once.
    // The handle is looked at after a frame.
    EXPECT_TRUE(containers.DestroyContainer(ContainerEnum::Player, 5));
    EXPECT_FALSE(containers.DestroyContainer(ContainerEnum::Player, 5));
    RunFrames();
    EXPECT_FALSE(fifth);
}

TEST_F(GameplayUtilsTest, AReflectionIsAddedOnceAndOnlyWhileZonesAreReflective) {
    const auto reflections = MakeRef<ZonesTexturesReworkController>();
    const Ref<Material>& mirror = reflections->SkinReflectionMaterial();
    Node& model = Node::Create("Model");
    auto& renderer = model.Add<MeshRenderer>();
    renderer.SetMaterial(Material::Create("zone"));
    // A renderer with no material must still have none after the append, while the one on the
    // model gains the mirror.
    auto& bare = model.CreateChild("Bare", /*active=*/false).Add<MeshRenderer>();
    const auto materialCounts = [&] { return std::vector{renderer.Materials().size(), bare.Materials().size()}; };

    auto& feature = Features().ZonesTexturesRework.Config();
    // The feature alone is not enough; the reflective zones have a switch of their own.
    feature.IsEnabled = true;
    ZonesTexturesReworkController::AppendReflectionMaterial(model, mirror);
    EXPECT_EQ(materialCounts(), (std::vector<std::size_t>{1, 0})) << "reflective zones are off";

    feature.UseReflectiveZones = true;
    // Appending twice must leave two materials, not three.
    ZonesTexturesReworkController::AppendReflectionMaterial(model, mirror);
    ZonesTexturesReworkController::AppendReflectionMaterial(model, mirror);
    EXPECT_EQ(materialCounts(), (std::vector<std::size_t>{2, 0}));
    EXPECT_EQ(renderer.Materials().back(), mirror);

    // The box grows by twice the offset times its diagonal, once, so that the mirror image is not culled.
    const Ref<Material> deepMirror = Material::Create("zone");
    deepMirror->SetVector("_ReflectionOffset", Vector4(0.f, 0.f, -0.5f, 0.f));
    // The diagonal of (1, 2, 2) is 3, so the box grows by 2 * 0.5 * 3 = 3 along each axis, to (4,
    // 5, 5) round the same centre. The second append finds the mirror there and adds nothing.
    renderer.SetLocalBounds(Bounds::FromCenter(Vector3(1.f), Vector3(1.f, 2.f, 2.f)));
    ZonesTexturesReworkController::AppendReflectionMaterial(renderer, deepMirror);
    ZonesTexturesReworkController::AppendReflectionMaterial(renderer, deepMirror);
    EXPECT_EQ(renderer.LocalBounds(), Bounds::FromCenter(Vector3(1.f), Vector3(4.f, 5.f, 5.f)));
    // The diagonal of (0, 3, 4) is 5 and the growth is 10, which is what an offset of 1 would
    // give.
    EXPECT_EQ(ZonesTexturesReworkController::ExtendBoundsForReflection(
                  *Material::Create("zone"), Bounds::FromCenter(Vector3(0.f), Vector3(0.f, 3.f, 4.f))),
              Bounds::FromCenter(Vector3(0.f), Vector3(10.f, 13.f, 14.f)))
        << "without an offset the mirror lies one model below";
}

} // namespace
} // namespace Corvel
