/*
 * Holds what the scaler remembers between frames: whether the last game start allowed scaling,
 * whether the service has been asked for its texture, and which warnings stand.
 */
#pragma once

#include "core/services/CachedService.h"
#include "core/signals/GameMode.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Camera;
class RenderScaleBlitPresenter;
class RenderScaleService;
class UiCameraController;

/// From the first match on, points the main camera at the scaled texture while the render scale is below 1.
class CameraRenderScaler final : public Component {
public:
    explicit CameraRenderScaler(Handle<Camera> camera) : _camera(std::move(camera)) {}

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    void OnGameStarted(GameMode mode);

    bool WantsScaling();
    bool TryAttachPresenter();
    bool TryAssignTarget();
    void ClearTarget();

    Handle<Camera> _camera;
    CachedService<RenderScaleService> _renderScaleService;
    CachedService<UiCameraController> _uiCameraController;
    Handle<RenderScaleBlitPresenter> _presenter;
    bool _isActive = false;
    // True from a request until ClearTarget has handled it, whether or not the request brought a
    // texture.
    bool _hasRequestedScaledRt = false;
    bool _warnedServiceMissing = false;
    bool _warnedRtMissing = false;
    bool _warnedCameraMissing = false;
    // Shared by the checks for a missing and for a disabled UI camera, so passing from one to the
    // other does not warn again.
    bool _warnedUiCameraMissing = false;
};

} // namespace Corvel
