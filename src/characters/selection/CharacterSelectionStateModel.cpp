/*
 * Raises the shine event with the UI camera, or with an empty handle when the camera service is
 * not found.
 */
#include "characters/selection/CharacterSelectionStateModel.h"

#include "core/camera/UiCameraController.h"
#include "core/services/ServiceController.h"

namespace Corvel {

void CharacterSelectionStateModel::FirePlayShine(Vector2 delayFactor) {
    const Handle<UiCameraController> cameras = ServiceController::TryGet<UiCameraController>();
    PlayShine.Raise(cameras ? cameras->GetCamera() : Handle<Camera>{}, delayFactor);
}

} // namespace Corvel
