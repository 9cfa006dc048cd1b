/*
 * Decides at each late update whether the camera draws into the scaled texture. Three checks run
 * in turn: whether scaling is wanted, whether the presenter can show the texture, and whether the
 * service grants one. The first to fail sends the camera back to the screen through ClearTarget.
 * The presenter comes before the target, because a world drawn into a texture that is not copied
 * would be missing from the screen.
 */
#include "core/camera/CameraRenderScaler.h"

#include "core/camera/RenderScaleBlitPresenter.h"
#include "core/camera/RenderScaleService.h"
#include "core/camera/UiCameraController.h"
#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace Corvel {

namespace {

/// Answers `isMet`, and warns when it has just stopped being so.
template <class... Args>
bool Require(bool isMet, bool& hasWarned, fmt::format_string<Args...> warning, Args&&... args) {
    // The flag takes the newest state at each call, so a recovery arms the warning again. For the
    // states unmet, unmet, met, unmet it warns at the first and the fourth call.
    if (!std::exchange(hasWarned, !isMet) && !isMet) {
        VandorLogger::LogWarning(fmt::format(warning, std::forward<Args>(args)...), LogCategory::Performance);
    }
    return isMet;
}

} // namespace

void CameraRenderScaler::OnEnable() {
    EventBus::GameStartedAllModes.Subscribe(this, &CameraRenderScaler::OnGameStarted);
}

void CameraRenderScaler::OnDisable() {
    EventBus::GameStartedAllModes.UnsubscribeAll(this);
    // Enabling the component again does not resume the scaling by itself; that takes another game
    // start in one of the accepted modes.
    _isActive = false;
    ClearTarget();
}

void CameraRenderScaler::OnGameStarted(GameMode mode) {
    _isActive = mode == GameMode::Default || mode == GameMode::TeamBattle || mode == GameMode::PartyMode;
    if (!_isActive) {
        ClearTarget();
    }
}

void CameraRenderScaler::OnLateUpdate() {
    if (!WantsScaling() || !TryAttachPresenter() || !TryAssignTarget()) {
        ClearTarget();
    }
}

bool CameraRenderScaler::WantsScaling() {
    if (!_isActive) {
        return false;
    }
    const std::string& name = Owner().Name();
    const auto& service = _renderScaleService.TryGet();
    // The order counts: the service and the camera are tested before they are used, and a missing
    // camera is reported only while the scale is below full.
    return Require(service != nullptr, _warnedServiceMissing, "RenderScaleService is not available on '{}'.", name) &&
           service->IsScaled() &&
           Require(_camera != nullptr, _warnedCameraMissing, "Camera reference is missing on '{}'.", name) &&
           _camera->IsEnabled();
}

bool CameraRenderScaler::TryAttachPresenter() {
    if (_presenter && _presenter->IsReady()) {
        return true;
    }
    const auto& ui = _uiCameraController.TryGet();
    if (!ui) {
        return Require(false, _warnedUiCameraMissing,
                       "UiCameraController not registered — cannot attach blit presenter.");
    }
    if (!Require(ui->GetCamera() && ui->GetCamera()->IsEnabled(), _warnedUiCameraMissing,
                 "UI camera is unavailable or disabled - cannot present scaled render texture.")) {
        return false;
    }
    // This may run again while the presenter is not ready: the component is reused, and Initialize
    // returns early if it already serves this camera.
    _presenter = ui->Owner().GetOrAdd<RenderScaleBlitPresenter>();
    _presenter->Initialize(ui->GetCamera());
    return _presenter->IsReady();
}

bool CameraRenderScaler::TryAssignTarget() {
    // Set before asking, since the service can make this camera the owner and still answer null,
    // as with a screen width of 0. ClearTarget then gives the ownership back.
    _hasRequestedScaledRt = true;
    const Ref<RenderTexture> texture = _renderScaleService->AcquireScaledRT(_camera);
    if (!Require(texture != nullptr, _warnedRtMissing, "AcquireScaledRT returned null on '{}' at scale {:.2f}.",
                 Owner().Name(), _renderScaleService->CurrentScale())) {
        return false;
    }
    _camera->SetTargetTexture(texture);
    return true;
}

void CameraRenderScaler::ClearTarget() {
    // The flag makes repeated calls cheap: without a request since the last release there is
    // nothing to give back.
    if (!_camera || !std::exchange(_hasRequestedScaledRt, false)) {
        return;
    }
    // The service points the camera back at the screen when it lets the texture go.
    if (const auto& service = _renderScaleService.TryGet()) {
        service->ReleaseScaledCamera(_camera);
    }
}

} // namespace Corvel
