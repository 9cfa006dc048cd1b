#pragma once

#include "core/services/CachedService.h"
#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Camera;
class CharacterInfosCarousel;
class RectTransform;
class UiCameraController;

/// Turns the character of a screen when the player drags across it; the spin eases out after the finger lifts, and
/// while nobody touches it the character turns slowly by itself.
class CharacterRotator final : public Component {
public:
    static constexpr float DelayBeforeAutomaticRotation = 1.5f;
    static constexpr float AutomaticRotationSpeed = 15.f;
    /// A move shorter than this, in pixels, is the finger resting.
    static constexpr float DragThreshold = 0.5f;
    static constexpr float SpinStop = 0.01f;
    static constexpr float SpinDecay = 0.9f;

    Event<> StartRotating;

    void Activate();
    void Deactivate();
    /// Adds to the spin as a drag would.
    void Rotate(Vector2 deltaPosition);

    bool IsDragging() const { return _swipingFinger >= 0; }

    Handle<CharacterInfosCarousel> _carousel;
    Handle<Node> _overrideCarouselTransform;
    Handle<RectTransform> _transform;
    float _sensitivity = 30.f;
    bool _automaticRotation = true;
    /// The target's own up: a character stands toward -z.
    Vector3 _upAxis = Axis::Back;

private:
    void OnUpdate() override;
    /// Follows the override, or else the carousel's focused character; false while there is none.
    bool FollowFocusedCharacter();
    /// Starts, follows and ends a drag that began on the screen area.
    void TrackPointer();
    /// The spin left by a drag, easing out, then the slow turn while nobody touches it.
    void Spin();
    void Turn(float degrees) const;

    CachedService<UiCameraController> _cameras;
    Handle<Camera> _uiCamera;
    Handle<Node> _currentTarget;
    int _swipingFinger = -1;
    Vector2 _previousPosition{0.f};
    float _targetRotation = 0.f;
    float _lastManualInputTime = 0.f;
};

} // namespace Corvel
