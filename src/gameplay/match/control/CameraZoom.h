#pragma once

#include "engine/object/Object.h"
#include "engine/tween/Ease.h"

#include <optional>

namespace Corvel {

/// Sizes the match's camera, and the sea behind it, for the match itself, for powers and for arena mechanics.
class CameraZoom final : public Object {
public:
    static constexpr float DurationForZoom = 0.4f;
    /// A match opens this far out, and zooms in to the size below.
    static constexpr float CameraMinSize = 30.f;
    static constexpr float CameraMaxSize = 20.f;

    static float BackgroundScaleMultiplier(float cameraSize);

    /// While it is set, somebody else moves the camera.
    bool IsCameraDoingKillZoomEffect = false;

    /// Jumps to the opening size.
    static void Open();
    /// Forgets powers and mechanics, without moving the camera.
    void Clear();

    /// Whether anything was tweened.
    bool AdaptCamera(float duration = DurationForZoom, Ease transitionEase = Ease::OutQuad, bool fromJumpZoom = false,
                     float delay = 0.f);

    void EnhanceVision(std::optional<float> visionEnhancement, float transitionDuration);
    void SetMechanicCameraZoom(float multiplier, float duration, Ease ease, float delay);
    /// Does nothing until the mechanic's multiplier is back at 1.
    void ReleaseMechanicCameraZoom();

private:
    float WantedSize() const;
    bool IsMechanicAtRest() const;

    std::optional<float> _visionEnhancement;
    float _jumpZoomMultiplier = 1.f;
    bool _jumpZoomOwnsCamera = false;
    /// Rises with every adaptation, so that a release which another one interrupts does not start a third.
    int _adaptation = 0;
};

} // namespace Corvel
