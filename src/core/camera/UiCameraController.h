#pragma once

#include "core/services/IService.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Camera;

/// Owns the camera that draws the interface, and what stands in it, over the world.
class UiCameraController final : public Component, public IService {
public:
    /// The layer that this camera draws, and no other does.
    static constexpr int UiLayer = 5;
    /// Characters of the interface that no camera of the screen draws, but one that makes silhouettes of them.
    static constexpr int FrontRowLayer = 16;

    static Ref<UiCameraController> Build(Node& parent);

    void OnServiceInitialize() override {}
    const Handle<Camera>& GetCamera() const { return _camera; }

private:
    Handle<Camera> _camera;
};

} // namespace Corvel
