#include "core/camera/MainCameraController.h"

#include "engine/render/Renderer.h"

namespace Corvel {

void MainCameraController::OnServiceInitialize() {
    // TODO(gameplay/arena): when GameplayBordersController is registered, ShowWaterBackground if it has
    // UseWaterBackground, else SetBackgroundGradient with its three colours if it has UseVisualBorder
}

void MainCameraController::SetShowing(bool isShowing) {
    GetCamera()->SetEnabled(isShowing);
}

void MainCameraController::ShowWaterBackground() {
    _backgroundRenderer->Owner().SetActive(false);
    _backgroundRendererWater->Owner().SetActive(true);
}

void MainCameraController::SetBackgroundGradient(Color top, Color middle, Color bottom) {
    PropertyBlock& properties = _backgroundRenderer->Properties();
    properties.SetColor("_ColorTop", top);
    properties.SetColor("_ColorMid", middle);
    properties.SetColor("_ColorBot", bottom);
}

} // namespace Corvel
