/*
 * Caches the gameplay camera's frustum per rendered frame, so callers share one computation; the
 * returned pointer refers to a member that later frames overwrite.
 */
#include "online/views/camera/SceneViewContext.h"

#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"

namespace Corvel::Online {

const Frustum* SceneViewContext::GameplayFrustumPlanes() {
    if (!GameplayCamera) {
        return nullptr;
    }
    if (_frustumPlanesFrame != Time::FrameCount()) {
        _frustumPlanesFrame = Time::FrameCount();
        _frustumPlanes = GameplayCamera->GetFrustum();
    }
    return &_frustumPlanes;
}

} // namespace Corvel::Online
