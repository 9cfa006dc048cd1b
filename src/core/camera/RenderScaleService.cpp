/*
 * Holds the render scale and one texture, lent to one camera at a time. AcquireScaledRT first
 * makes the camera the owner and then fits the texture to the screen; the ownership lasts until
 * that camera releases it or the scale returns to full. SetScale builds no texture itself, so a
 * new scale or screen size takes effect at the next request, and the user has to keep asking, as
 * CameraRenderScaler does.
 */
#include "core/camera/RenderScaleService.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "engine/math/Scalar.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

constexpr int DepthBits = 24;

} // namespace

void RenderScaleService::OnServiceInitialize() {
    VandorDebugger::TryAdd(this, "Render Scale");
}

void RenderScaleService::Dispose() {
    ReleaseTexture();
    VandorDebugger::TryRemove(this);
}

void RenderScaleService::DrawDebuggerMenu(FieldGroup& group) {
    group.LabelField("Current Scale", [this] { return Numbers::Format(_currentScale, "0.00"); });
    group.LabelField("RT Size", [this] { return DescribeTextureSize(); });
    group.LabelField("RT Valid", [this] { return _texture ? "Yes" : "No"; });
    group.FloatField("Set Scale", _currentScale, [this](float scale) {
        SetScale(scale);
        VandorDebugger::TryRefresh(this);
    });
}

void RenderScaleService::SetScale(float scale) {
    scale = Math::Clamp(scale, MinScale, MaxScale);
    // A request of 0.5 has become 0.65 by now, and one of 1.2 has become 1. NaN is turned away,
    // since no texture size can be worked out from it.
    if (std::isnan(scale) || Math::Approximately(scale, _currentScale)) {
        return;
    }
    _currentScale = scale;
    if (!IsScaled()) {
        // Comes before the event, so that listeners find no texture at full scale.
        ReleaseTextureAndOwner();
    }
    OnScaleChanged.Raise();
}

Ref<RenderTexture> RenderScaleService::AcquireScaledRT(const Handle<Camera>& camera) {
    // Ownership is tried last, so a call at full scale or without a camera leaves the owner as it
    // was.
    if (!IsScaled() || !camera || !TryTakeOwnership(*camera)) {
        return nullptr;
    }
    FitTextureToScreen();
    return _texture;
}

void RenderScaleService::ReleaseScaledCamera(const Handle<Camera>& camera) {
    // A camera that was refused may call this too; the owner keeps its texture then.
    if (camera == _scaledCamera) {
        ReleaseTextureAndOwner();
    }
}

bool RenderScaleService::TryTakeOwnership(Camera& camera) {
    // A free texture goes to the first camera that asks, and the new owner arms the warning again.
    if (!_scaledCamera) {
        _scaledCamera = camera;
        _warnedMultipleScaledCameras = false;
    }
    if (_scaledCamera == &camera) {
        return true;
    }
    if (!std::exchange(_warnedMultipleScaledCameras, true)) {
        VandorLogger::LogWarning(fmt::format(
            "[RenderScaleService] Camera '{}' requested scaled rendering while '{}' already owns the scaled RT.",
            camera.Owner().Name(), _scaledCamera->Owner().Name()));
    }
    return false;
}

void RenderScaleService::FitTextureToScreen() {
    // With such a size the texture stays as it was, possibly none, in which case the caller gets
    // null. The warning is not repeated until a usable size has come in between.
    if (Screen::Width() < 1 || Screen::Height() < 1) {
        if (!std::exchange(_warnedInvalidScreenSize, true)) {
            VandorLogger::LogWarning(fmt::format("[RenderScaleService] Invalid screen size {}x{}. Skipping RT rebuild.",
                                                 Screen::Width(), Screen::Height()));
        }
        return;
    }
    _warnedInvalidScreenSize = false;
    // A screen of 1920x1080 at 0.65 gives a texture of 1248x702.
    const Vector2 scaled = Screen::Size() * _currentScale;
    const int width = std::max(1, Math::RoundToInt(scaled.x));
    const int height = std::max(1, Math::RoundToInt(scaled.y));
    if (!_texture || _texture->Width() != width || _texture->Height() != height) {
        // This also takes the old texture off the camera, so the caller has to set the returned
        // one again.
        ReleaseTexture();
        _texture = MakeRef<RenderTexture>(width, height, DepthBits);
    }
}

void RenderScaleService::ReleaseTexture() {
    if (!_texture) {
        return;
    }
    // The camera is pointed back at the screen before the memory goes, so it is not left with a
    // released target. A target that is not this texture is left alone.
    if (_scaledCamera && _scaledCamera->TargetTexture() == _texture) {
        _scaledCamera->SetTargetTexture(nullptr);
    }
    std::exchange(_texture, nullptr)->ReleaseMemory();
}

void RenderScaleService::ReleaseTextureAndOwner() {
    // The texture goes first, because ReleaseTexture needs the owner to clear its target.
    ReleaseTexture();
    _scaledCamera.Reset();
}

std::string RenderScaleService::DescribeTextureSize() const {
    return _texture ? fmt::format("{}x{}", _texture->Width(), _texture->Height()) : "Native (no RT)";
}

} // namespace Corvel
