#pragma once

#include "core/services/CachedService.h"
#include "engine/canvas/Anchor.h"
#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Camera;
class RectTransform;
class UiCameraController;

// The train has a flick detector of the same name, for another kind of gesture.
namespace Gestures {

/// Recognises a quick swipe along one axis and tells which way it went: `direction` is true toward smaller
/// coordinates, to the left or downwards.
class SwipeDetector final : public Component {
public:
    Event<> OnTouchDown;
    Event<LayoutAxis, bool> OnSwipe;

    /// Drops the swipe being tracked; the next touch starts another.
    void CancelOngoingSwipe() { _swipingFinger = -1; }
    bool IsTracking() const { return _swipingFinger >= 0; }

    /// The least travel in pixels along the swipe's axis.
    float MinSensitivity = 200.f;
    /// Frames after the touch within which that travel must happen.
    int MaxFramesToSwipe = 12;
    bool _filterDownInRect = false;
    Handle<RectTransform> _transform;

private:
    void OnUpdate() override;
    /// Ends the swipe with its direction once it has gone far enough along one axis, more than along the other.
    void RaiseOnceTravelled(Vector2 pointer);

    CachedService<UiCameraController> _cameras;
    Handle<Camera> _uiCamera;
    Vector2 _swipeStart{0.f};
    int _framesCount = 0;
    int _swipingFinger = -1;
};

} // namespace Gestures

} // namespace Corvel
