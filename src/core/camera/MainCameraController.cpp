/*
 * Chooses which of two seas lies behind the match, and tints the gradient one with the colours of
 * the arena's borders. OnServiceInitialize makes the choice by switching nodes, whereas covering
 * the sea only suspends its drawing, so ShownSea can still tell which one is in use.
 */
#include "core/camera/MainCameraController.h"

#include "core/services/ServiceController.h"
#include "engine/render/Renderer.h"
#include "gameplay/arena/borders/GameplayBordersController.h"

namespace Corvel {

void MainCameraController::OnServiceInitialize() {
    // Without borders the look from Build stays, the gradient in the theme's colours. Water wins
    // if both flags are set.
    const auto borders = ServiceController::TryGet<GameplayBordersController>();
    if (!borders) {
        return;
    }
    if (borders->UseWaterBackground()) {
        ShowWaterBackground();
    } else if (borders->UseVisualBorder()) {
        SetBackgroundGradient(borders->BackgroundGradientTop(), borders->BackgroundGradientMid(),
                              borders->BackgroundGradientBottom());
    }
}

void MainCameraController::SetShowing(bool isShowing) {
    // Switches the camera and not its node, so the CameraRenderScaler beside it keeps updating and
    // can release its texture.
    GetCamera()->SetEnabled(isShowing);
}

void MainCameraController::ShowWaterBackground() {
    _backgroundRenderer->Owner().SetActive(false);
    _backgroundRendererWater->Owner().SetActive(true);
}

void MainCameraController::SetBackgroundCovered(bool covered) {
    for (const Handle<Renderer>& sea : {_backgroundRenderer, _backgroundRendererWater}) {
        if (sea) {
            sea->SetRenderingSuspended(covered);
        }
    }
}

Handle<Renderer> MainCameraController::ShownSea() const {
    for (const Handle<Renderer>& sea : {_backgroundRenderer, _backgroundRendererWater}) {
        if (sea && sea->IsActiveAndEnabled()) {
            return sea;
        }
    }
    return {};
}

void MainCameraController::SetBackgroundGradient(Color top, Color middle, Color bottom) {
    // These names must match the ones that BuildSea sets on the material.
    PropertyBlock& properties = _backgroundRenderer->Properties();
    properties.SetColor("_ColorTop", top);
    properties.SetColor("_ColorMid", middle);
    properties.SetColor("_ColorBot", bottom);
}

} // namespace Corvel
