/*
 * Watches the pointer for a fast, mostly straight swipe: a press starts tracking, and enough
 * travel within a few frames raises OnSwipe once.
 */
#include "characters/carousel/SwipeDetector.h"

#include "characters/carousel/ScreenArea.h"
#include "engine/canvas/RectTransform.h"
#include "engine/input/Input.h"

#include <cmath>

namespace Corvel::Gestures {

void SwipeDetector::OnUpdate() {
    if (_filterDownInRect && !FindUiCamera(_cameras, _uiCamera)) {
        return;
    }
    // A press sets the count to 0 further down, so the 12 frames after it can complete the swipe
    // and the 13th drops it.
    if (++_framesCount > MaxFramesToSwipe) {
        _swipingFinger = -1;
    }
    const Vector2 pointer = Input::PointerPosition();
    if (Input::WasPointerPressed()) {
        OnTouchDown.Raise();
        if (!_filterDownInRect || (_transform && ContainsScreenPoint(*_transform, pointer, *_uiCamera))) {
            _framesCount = 0;
            _swipingFinger = 0;
            _swipeStart = pointer;
        }
    }
    if (IsTracking()) {
        RaiseOnceTravelled(pointer);
    }
}

void SwipeDetector::RaiseOnceTravelled(Vector2 pointer) {
    const float dx = std::abs(pointer.x - _swipeStart.x);
    const float dy = std::abs(pointer.y - _swipeStart.y);
    // The longer axis wins: 210 across and 220 down is vertical, with direction true. Equal travel
    // raises nothing and tracking goes on.
    if (dy > MinSensitivity && dy > dx) {
        _swipingFinger = -1;
        OnSwipe.Raise(VerticalAxis, pointer.y < _swipeStart.y);
    } else if (dx > MinSensitivity && dx > dy) {
        _swipingFinger = -1;
        OnSwipe.Raise(HorizontalAxis, pointer.x < _swipeStart.x);
    }
}

} // namespace Corvel::Gestures
