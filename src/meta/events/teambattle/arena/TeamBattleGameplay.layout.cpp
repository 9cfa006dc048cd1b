/*
 * Builds the match's node with a canvas of its own for the joystick, and gives the match the
 * handle by which LoadMainScene switches the controls off.
 */
#include "meta/events/teambattle/arena/TeamBattleGameplay.h"

#include "core/camera/UiCameraController.h"
#include "engine/canvas/Canvas.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

namespace {

/// Under every screen, so that their buttons get the pointer first.
constexpr int JoystickSortingOrder = -100;

} // namespace

Ref<TeamBattleGameplay> TeamBattleGameplay::Build(Node& parent) {
    Draft root(parent, "TeamBattleGameplay");
    auto& match = root->Add<TeamBattleGameplay>();
    const auto canvas = Kit::ScreenCanvas(root, "Controls", ServiceController::Get<UiCameraController>()->GetCamera());
    Kit::Stick(canvas);
    // Comes after the stick is made, so that the layer reaches it as well.
    canvas->Owner().SetLayerRecursively(UiCameraController::UiLayer);
    canvas->SetSortingOrder(JoystickSortingOrder);
    match._joystick = canvas;
    return root.Wake(match);
}

} // namespace Corvel
