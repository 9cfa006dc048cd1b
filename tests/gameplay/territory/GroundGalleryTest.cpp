#include "core/camera/MainCameraController.h"
#include "core/services/ServiceController.h"
#include "engine/render/Material.h"
#include "engine/render/Rendering.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "features/FeatureManager.h"
#include "gameplay/GroundRendering.h"
#include "gameplay/territory/TerritoryScene.h"
#include "gameplay/territory/arena/IslandView.h"
#include "gameplay/territory/geometry/MeshUtils.h"
#include "gameplay/vfx/zones/ZoneCreationController.h"
#include "support/Gallery.h"

namespace Corvel {
namespace {

using Shapes::Box;

constexpr Color Red = Color::Hex(0xFF6161);
constexpr Color RedShade = Color::Hex(0xC93A47);
constexpr Color Teal = Color::Hex(0x2FD6B8);
constexpr Color TealShade = Color::Hex(0x159C87);
/// Covers the dots.
constexpr int Tolerance = 26;

class GroundGallery : public Gallery {
protected:
    GroundGallery() {
        FeatureManager::Build(Scenes::Active().Root());
        _scene.emplace();
        _scene->Arena->GenerateNewLevel(Shapes::Blob({0, 4}, 14.f, 120, 5, 0.12f));
        View().SetOrthographicSize(20.f);
        View().Owner().SetEulerAngles({-28.f, 0.f, 0.f});
        View().Owner().SetPosition(View().Owner().Forward() * -100.f);
    }

    Zone& Paint(int ownerId, const Shapes::Outline& outline, Color color, Color shade) const {
        Zone& zone = _scene->AddZone(ownerId, outline);
        const Ref<Material> material = Material::Create("zone");
        material->SetMainColor(color);
        zone.UpdateZoneMeshMaterial(material);
        zone.SetShadowColor(shade);
        return zone;
    }

    std::optional<TerritoryScene> _scene;
};

TEST_F(GroundGallery, ATrailCutsEveryZoneButItsOwners) {
    Paint(1, Shapes::Blob({-5, 0}, 4.f, 60), Red, RedShade);
    Paint(2, Shapes::Blob({5, 0}, 4.f, 60), Teal, TealShade);
    const Ref<Material> cut = Material::Create("zone-shade");
    cut->SetQueue(GroundQueue::TrailCut);
    cut->SetInt(ShaderProperty::ColorMask, 0);
    cut->SetStencil(GroundStencil::CutBy(1), CompareFunction::Always, StencilOperation::Replace);
    MeshRenderer::Build(Stage(), MeshUtils::CreatePolygonMesh(Box(-6, -0.6f, 6, 0.6f)), cut);

    Shoot("ground-cut");
    EXPECT_TRUE(Matches(PixelAt(-5, 0), Red, Tolerance));
    EXPECT_TRUE(Matches(PixelAt(5, 0), TealShade));
    EXPECT_TRUE(Matches(PixelAt(5, 2), Teal, Tolerance));
    EXPECT_TRUE(Matches(PixelAt(0, 8), _scene->Arena->GetColor(), 40));
}

TEST_F(GroundGallery, ACapturedAreaIsHeldBackUntilItsRevealEnds) {
    Zone& zone = Paint(1, Box(-6, 0, 6, 8), Red, RedShade);
    zone.PopulateMeshAnimated(Box(0, 0, 6, 8), {});
    Shoot("ground-reveal");
    EXPECT_TRUE(Matches(PixelAt(-3, 7.9f), Red, Tolerance));
    EXPECT_FALSE(Matches(PixelAt(3, 7.9f), Red, Tolerance));

    RunSeconds(1.f);
    Shoot("ground-revealed");
    EXPECT_TRUE(Matches(PixelAt(3, 7.9f), Red, Tolerance));
}

// The sea is not drawn behind a picture that is all land.
TEST_F(GroundGallery, TheLandFillsAViewThatTheCoastDoesNotCross) {
    const Handle<IslandView> island = _scene->Arena->Owner().GetInChildren<IslandView>();
    ASSERT_TRUE(island);
    EXPECT_FALSE(island->FillsView(View())) << "the whole arena is in view";

    View().SetOrthographicSize(3.f);
    const Vector3 back = View().Owner().Forward() * -100.f;
    const auto lookAt = [&](Vector2 point) {
        View().Owner().SetPosition(Vector3(point, 0.f) + back);
        return island->FillsView(View());
    };
    EXPECT_TRUE(lookAt({0.f, 4.f}));
    island->Land()->SetEnabled(false);
    EXPECT_FALSE(island->FillsView(View())) << "a land that is not drawn";
    island->Land()->SetEnabled(true);
    EXPECT_FALSE(lookAt({0.f, 16.f})) << "across the coast";
    EXPECT_FALSE(lookAt({0.f, 40.f})) << "over the sea";
}

// Seen from the match's camera over the coast, the sea drawn round the land, and the shallows round its outline, show
// what the whole background and the whole shallows showed, though neither touches a pixel of the land.
TEST_F(GroundGallery, TheSeaAndShallowsAroundTheLandShowAsTheWholeOnesDid) {
    const Handle<IslandView> island = _scene->Arena->Owner().GetInChildren<IslandView>();
    ASSERT_TRUE(island);
    const Ref<MainCameraController> cameras = MainCameraController::Build(Stage());
    ServiceController::Register(cameras);
    View().SetEnabled(false);
    Camera& camera = *cameras->GetCamera();
    camera.Owner().SetPosition(Vector3{0.f, -10.f, 0.f} + camera.Owner().Forward() * -100.f);
    // Heard from now on, as in a match whose camera stood before its arena.
    island->SetEnabled(false);
    island->SetEnabled(true);

    const Bitmap around = Shoot("ground-sea-around");
    EXPECT_TRUE(cameras->BackgroundRenderer()->IsRenderingSuspended()) << "the sea round the land took its place";
    const int aroundTriangles = Rendering::Stats().triangles;

    // Without the island's own sea and shallows, as the background alone draws them.
    island->SetEnabled(false);
    const Bitmap whole = Shoot("ground-sea-whole");
    EXPECT_FALSE(cameras->BackgroundRenderer()->IsRenderingSuspended());
    EXPECT_NE(aroundTriangles, Rendering::Stats().triangles) << "the two were drawn differently";
    ASSERT_EQ(around.pixels.size(), whole.pixels.size());
    // Only a sample at the cliff's foot may lose the shallows' tint, where the foot and the cut round the outline
    // round apart: a quarter of a pixel's tint.
    constexpr int OneSampleOfTint = 10;
    constexpr int MostAtTheFoot = 20;
    int differing = 0;
    int apart = 0;
    int sea = 0;
    for (std::size_t pixel = 0; pixel < around.pixels.size(); ++pixel) {
        differing += Matches(around.pixels[pixel], whole.pixels[pixel], /*tolerance=*/1) ? 0 : 1;
        apart += Matches(around.pixels[pixel], whole.pixels[pixel], OneSampleOfTint) ? 0 : 1;
        sea += around.pixels[pixel].b > 200 && around.pixels[pixel].r < 150 ? 1 : 0;
    }
    EXPECT_GT(sea, static_cast<int>(around.pixels.size()) / 10) << "the picture holds the sea";
    EXPECT_EQ(apart, 0);
    EXPECT_LE(differing, MostAtTheFoot);
    island->SetEnabled(true);
    ServiceController::Unregister(cameras);
}

} // namespace
} // namespace Corvel
