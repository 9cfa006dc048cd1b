/*
 * Builds the controller's node under the given parent, with a child canvas that holds the movement
 * stick, drawn on the UI camera. The canvas starts disabled, and the controller keeps a handle to
 * it, through which SetJoystickEnabled switches the stick on and off.
 */
#include "gameplay/match/GameplayController.h"

#include "core/camera/UiCameraController.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

namespace {

/// Under every screen, so that their buttons get the pointer first.
constexpr int JoystickSortingOrder = -100;

} // namespace

Ref<GameplayController> GameplayController::Build(Node& parent) {
    Draft root(parent, "GameplayController");
    auto& controller = root->Add<GameplayController>();

    const auto canvas = Kit::ScreenCanvas(root, "Controls", ServiceController::Get<UiCameraController>()->GetCamera());
    Kit::Stick(canvas);
    canvas->Owner().SetLayerRecursively(UiCameraController::UiLayer);
    canvas->SetSortingOrder(JoystickSortingOrder);
    canvas->SetEnabled(false);
    controller._gameplayJoystick = canvas;
    return root.Wake(controller);
}

} // namespace Corvel
