#pragma once

#include "core/async/VandorBehaviour.h"
#include "core/services/IService.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace Corvel {

class FollowTarget;
class Renderer;

/// Owns the camera that shows the match, and the sea behind it. It is on during a match and off in the menus.
class MainCameraController final : public VandorBehaviour, public IService {
public:
    static Ref<MainCameraController> Build(Node& parent);

    void OnServiceInitialize() override;
    void Enable() { SetShowing(true); }
    void Disable() { SetShowing(false); }

    Handle<Camera> GetCamera() const { return Owner().Get<Camera>(); }
    const Handle<FollowTarget>& GetFollowTarget() const { return _followTarget; }
    /// Whoever zooms the camera scales this with it: by 4.5 at a size of 20.
    const Handle<Node>& Background() const { return _background; }
    const Handle<Renderer>& BackgroundRenderer() const { return _backgroundRenderer; }
    /// Whether something opaque fills the picture, so that the sea need not be drawn.
    void SetBackgroundCovered(bool covered);
    /// The sea that the background shows, the plain gradient or the water, covered or not; none while it shows neither.
    Handle<Renderer> ShownSea() const;

private:
    void SetShowing(bool isShowing);
    void ShowWaterBackground();
    void SetBackgroundGradient(Color top, Color middle, Color bottom);

    Handle<FollowTarget> _followTarget;
    Handle<Node> _background;
    Handle<Renderer> _backgroundRenderer;
    Handle<Renderer> _backgroundRendererWater;
};

} // namespace Corvel
