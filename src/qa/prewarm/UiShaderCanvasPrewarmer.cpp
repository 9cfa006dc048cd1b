/*
 * Shows the sample canvas for two renders, one frame apart, and hides it again. Each render
 * updates the canvases first, so that the camera draws their current state.
 */
#include "qa/prewarm/UiShaderCanvasPrewarmer.h"

#include "engine/async/Waits.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace Corvel {

Task<int> UiShaderCanvasPrewarmer::Draw(CancellationToken token) {
    Owner().SetActive(true);
    RebuildAndRender();
    co_await Wait::NextFrame(token);
    RebuildAndRender();
    Owner().SetActive(false);
    co_return _variantCount;
}

void UiShaderCanvasPrewarmer::RebuildAndRender() const {
    CanvasSystem::Update();
    _camera->Render();
}

} // namespace Corvel
