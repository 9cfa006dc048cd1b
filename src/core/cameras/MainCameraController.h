#pragma once

#include "core/async/VandorBehaviour.h"
#include "core/services/IService.h"
#include "engine/render/Camera.h"

namespace Corvel {

/// Owns the camera that shows the match.
// TODO(core/cameras): the camera's template, its follow component, background and switches.
class MainCameraController final : public VandorBehaviour, public IService {
public:
    void OnServiceInitialize() override {}

    Handle<Camera> GetCamera() const { return Owner().Get<Camera>(); }
};

} // namespace Corvel
