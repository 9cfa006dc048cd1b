#include "qa/prewarm/ShaderPrewarmController.h"

namespace Corvel {

// TODO(qa/prewarm): warm the materials and the canvas
Task<> ShaderPrewarmController::PrewarmShaders() {
    return {};
}

Task<> ShaderPrewarmController::WaitForUiCanvasPrewarm() const {
    return {};
}

void ShaderPrewarmController::OnDispose() {}

} // namespace Corvel
