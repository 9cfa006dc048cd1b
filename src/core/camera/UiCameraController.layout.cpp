/*
 * Builds the interface's camera, which clears only depth, so that the picture already on the
 * screen stays beneath, and draws nothing but the UI layer.
 */
#include "core/camera/UiCameraController.h"

#include "engine/render/Camera.h"
#include "engine/scene/Template.h"

namespace Corvel {

namespace {

constexpr float CameraDepth = 10.f;
// The view is 2 * 9.6 = 19.2 units high.
constexpr float HalfHeight = 9.6f;

} // namespace

Ref<UiCameraController> UiCameraController::Build(Node& parent) {
    Draft root(parent, "UiCamera");
    auto& camera = root->Add<Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(HalfHeight);
    camera.SetDepth(CameraDepth);
    camera.SetClearMode(CameraClear::Depth);
    camera.SetCullingMask(LayerBit(UiLayer));
    camera.SetDrawsInterface(true);

    auto& controller = root->Add<UiCameraController>();
    controller._camera = camera;
    return root.Wake(controller);
}

} // namespace Corvel
