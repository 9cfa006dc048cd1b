/*
 * Assembles the on-screen stick and the component that reads it: the polling sits on the root
 * node, and the stick on a canvas below it.
 */
#include "online/views/input/LockstepInputPolling.h"

#include "core/camera/UiCameraController.h"
#include "engine/scene/Template.h"
#include "online/views/kit/DisableOnMatchFinished.h"
#include "ui/kit/Kit.h"

namespace Corvel::Online {

namespace {

/// Under every screen, so that their buttons get the pointer first.
constexpr int JoystickSortingOrder = -100;

} // namespace

Ref<LockstepInputPolling> LockstepInputPolling::Build(Node& parent) {
    Draft root(parent, "LockstepInputPolling");
    auto& polling = root->Add<LockstepInputPolling>();
    const auto canvas = Kit::ScreenCanvas(root, "Controls", ServiceController::Get<UiCameraController>()->GetCamera());
    Kit::Stick(canvas);
    // Comes after the stick is made, so that the stick gets the layer too.
    canvas->Owner().SetLayerRecursively(UiCameraController::UiLayer);
    canvas->SetSortingOrder(JoystickSortingOrder);
    // Placed on the canvas, so that the end of the match hides the stick while the polling's own
    // node stays on.
    canvas->Owner().Add<DisableOnMatchFinished>();
    return root.Wake(polling);
}

} // namespace Corvel::Online
