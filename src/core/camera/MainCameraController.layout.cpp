/*
 * Builds the main camera's node, with the components on it and the two seas beneath it. The
 * controller's handles are filled in while the root is still a draft, and Wake comes last. The
 * background is a child of the camera, so it moves and tilts with it.
 */
#include "core/camera/MainCameraController.h"

#include "core/camera/CameraRenderScaler.h"
#include "core/camera/UiCameraController.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "ui/kit/Theme.h"

namespace Corvel {

namespace {

// Half the height of the view, which therefore spans 40 units from bottom to top.
constexpr float CameraSize = 20.f;
constexpr float CameraDistance = 100.f;
/// It looks a little ahead, up the arena, so that the sides of the land and the faces of the characters show.
constexpr float TiltDegrees = 28.f;
// Measured from the camera along its view. The camera stands 100 back from its parent's origin, so
// the sea lies 500 beyond that point.
constexpr float BackgroundDistance = 600.f;
// Multiplies with BackgroundSide: the sea's scale under the camera is 40 * 4.5 = 180, against a
// view 40 units high.
constexpr float BackgroundScale = 4.5f;
/// Several times the view, so that no punch of the zoom shows its edge.
constexpr float BackgroundSide = 40.f;

Handle<MeshRenderer> BuildSea(Node& background, std::string name, bool hasWaves) {
    // Each sea gets a material of its own, because the keyword is set on the material and differs
    // between the two.
    const Ref<Material> material = Material::Create("sea-background");
    material->SetKeyword("WAVES", hasWaves);
    material->SetColor("_ColorTop", Kit::Theme::SeaTop);
    material->SetColor("_ColorMid", Lerp(Kit::Theme::SeaTop, Kit::Theme::SeaBottom, 0.5f));
    material->SetColor("_ColorBot", Kit::Theme::SeaBottom);

    const Handle<MeshRenderer> sea = MeshRenderer::Build(background, Mesh::Quad(), material);
    sea->Owner().SetName(std::move(name));
    sea->Owner().SetLocalScale(BackgroundSide);
    return sea;
}

} // namespace

Ref<MainCameraController> MainCameraController::Build(Node& parent) {
    Draft root(parent, "MainCamera");
    root->SetTag("MainCamera");
    root->SetLocalEulerAngles({-TiltDegrees, 0.f, 0.f});
    // Steps back along the view, which keeps the parent's origin in the middle of the picture. The
    // angles have to be set first, since Forward depends on them.
    root->SetLocalPosition(root->Forward() * -CameraDistance);

    auto& camera = root->Add<Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(CameraSize);
    camera.SetBackgroundColor(Kit::Theme::SeaBottom);
    // Clears bits 5 and 16 of the mask, so the interface is not drawn a second time with the
    // world.
    camera.SetCullingMask(~(LayerBit(UiCameraController::UiLayer) | LayerBit(UiCameraController::FrontRowLayer)));
    root->Add<CameraRenderScaler>(camera);

    auto& controller = root->Add<MainCameraController>();
    auto& follow = root->Add<FollowTarget>();
    // Reads the position set above, so it has to stay after SetLocalPosition.
    follow.offset = root->LocalPosition();
    follow.useCameraDamping = true;
    controller._followTarget = follow;
    Node& background = root->CreateChild("Background");
    background.SetLocalPosition({0.f, 0.f, BackgroundDistance});
    background.SetLocalScale(BackgroundScale);
    controller._background = background;
    controller._backgroundRenderer = BuildSea(background, "Gradient", /*hasWaves=*/false);
    controller._backgroundRendererWater = BuildSea(background, "Water", /*hasWaves=*/true);
    // One sea shows at a time: the gradient, until ShowWaterBackground swaps them.
    controller._backgroundRendererWater->Owner().SetActive(false);
    return root.Wake(controller);
}

} // namespace Corvel
