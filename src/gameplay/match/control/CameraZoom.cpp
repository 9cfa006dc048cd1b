/*
 * Works out one wanted camera size from vision powers, a mechanic's multiplier and the capture
 * setting, then tweens the camera and the background to it together. AdaptCamera is the common
 * path for these changes. A mechanic takes ownership of the camera, which turns away other
 * adaptations until its multiplier is back at 1 and the ownership is released.
 */
#include "gameplay/match/control/CameraZoom.h"

#include "core/camera/MainCameraController.h"
#include "core/services/ServiceController.h"
#include "engine/math/Scalar.h"
#include "engine/tween/Tween.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "qa/capture/UserAcquisitionController.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

constexpr float BackgroundScaleInPlay = 4.5f;
constexpr float SizeNudge = 0.01f;
constexpr float LeastMechanicZoom = 0.01f;
constexpr float WholePercent = 100.f;

bool HasMainPlayer() {
    const auto zoneManager = ServiceController::TryGet<ZoneManager>();
    return zoneManager && zoneManager->MainPlayer();
}

float CaptureToolFactor() {
    // A setting of 50 gives a factor of 2, and so a wider view; 0 counts as no setting, which also
    // avoids dividing by zero.
    const float percent = UserAcquisitionController::CameraSizeMultiplier();
    return percent != 0.f ? WholePercent / percent : 1.f;
}

Tween TweenSize(Camera& camera, float size, float duration) {
    // Two tweens on one camera would fight over its size, so the old one goes first. The new one
    // holds the camera by reference, so the camera must outlive it.
    Tween::KillAll(camera);
    return Tween::To(
        &camera, [&camera] { return camera.OrthographicSize(); },
        [&camera](float value) { camera.SetOrthographicSize(value); }, size, duration);
}

} // namespace

float CameraZoom::BackgroundScaleMultiplier(float cameraSize) {
    // Keeps the background in proportion to the view: size 20 gives 4.5, and the opening size 30
    // gives 6.75.
    return cameraSize * BackgroundScaleInPlay / CameraMaxSize;
}

void CameraZoom::Open() {
    const auto rig = ServiceController::Get<MainCameraController>();
    rig->GetCamera()->SetOrthographicSize(CameraMinSize);
    rig->GetFollowTarget()->SetEnabled(true);
    rig->Background()->SetLocalScale(BackgroundScaleMultiplier(CameraMinSize));
}

void CameraZoom::Clear() {
    _visionEnhancement.reset();
    _jumpZoomMultiplier = 1.f;
    _jumpZoomOwnsCamera = false;
}

bool CameraZoom::AdaptCamera(float duration, Ease transitionEase, bool fromJumpZoom, float delay) {
    const auto rig = ServiceController::TryGet<MainCameraController>();
    if (!rig || !HasMainPlayer() || IsCameraDoingKillZoomEffect || (_jumpZoomOwnsCamera && !fromJumpZoom)) {
        return false;
    }
    // Must rise before TweenSize kills the previous tween, so that the older tween's callback
    // finds a different number and does nothing.
    const int adaptation = ++_adaptation;
    const float size = WantedSize();
    delay = std::max(delay, 0.f);

    const Tween zoom = TweenSize(*rig->GetCamera(), size, duration).Ease(transitionEase).Delay(delay);
    // A mechanic returning to 1 keeps ownership during its closing tween, and gives it up when
    // that tween ends.
    if (fromJumpZoom && IsMechanicAtRest()) {
        zoom.OnKill(this, [this, adaptation] {
            if (adaptation == _adaptation) {
                ReleaseMechanicCameraZoom();
            }
        });
    }

    Node& background = *rig->Background();
    Tween::KillAll(background);
    Tween::Scale(background, BackgroundScaleMultiplier(size), duration).Ease(transitionEase).Delay(delay);
    return true;
}

void CameraZoom::EnhanceVision(std::optional<float> visionEnhancement, float transitionDuration) {
    // Stored even if AdaptCamera refuses, so the next adaptation picks it up. An empty value
    // returns to the normal size.
    _visionEnhancement = visionEnhancement;
    AdaptCamera(transitionDuration, visionEnhancement ? Ease::OutCubic : Ease::InCubic);
}

void CameraZoom::SetMechanicCameraZoom(float multiplier, float duration, Ease ease, float delay) {
    _jumpZoomOwnsCamera = true;
    _jumpZoomMultiplier = std::max(multiplier, LeastMechanicZoom);
    // A refused adaptation leaves no tween to release the ownership later, so it is tried at once;
    // this has an effect just when the multiplier is 1.
    if (!AdaptCamera(duration, ease, /*fromJumpZoom=*/true, delay)) {
        ReleaseMechanicCameraZoom();
    }
}

void CameraZoom::ReleaseMechanicCameraZoom() {
    if (_jumpZoomOwnsCamera && IsMechanicAtRest()) {
        // Cleared before AdaptCamera, whose ownership check would otherwise refuse this call.
        _jumpZoomOwnsCamera = false;
        AdaptCamera();
    }
}

float CameraZoom::WantedSize() const {
    // An enhancement of 1.5 gives 30 and bypasses the capture factor; without one, a factor of 1
    // gives 20.01. A mechanic multiplier of 2 then doubles either.
    const float size = _visionEnhancement ? *_visionEnhancement * CameraMaxSize
                                          : std::floor(CameraMaxSize * CaptureToolFactor()) + SizeNudge;
    return size * _jumpZoomMultiplier;
}

bool CameraZoom::IsMechanicAtRest() const {
    return Math::Approximately(_jumpZoomMultiplier, 1.f);
}

} // namespace Corvel
