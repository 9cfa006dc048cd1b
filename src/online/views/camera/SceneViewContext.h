#pragma once

#include "engine/render/Frustum.h"
#include "engine/scene/Component.h"

namespace Corvel {
class Camera;
class FollowTarget;
} // namespace Corvel

namespace Corvel::Online {

/// What every view of the online match shares: the gameplay camera, the rig that carries it, and what it sees.
class SceneViewContext final : public Component {
public:
    Handle<Camera> GameplayCamera;
    Handle<FollowTarget> CameraController;

    /// Worked out at most once a rendered frame. Null without a camera.
    const Frustum* GameplayFrustumPlanes();

private:
    Frustum _frustumPlanes;
    int _frustumPlanesFrame = -1;
};

} // namespace Corvel::Online
