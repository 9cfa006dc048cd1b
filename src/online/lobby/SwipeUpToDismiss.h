#pragma once

#include "engine/canvas/input/PointerEvent.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class CanvasGroup;
class RectTransform;

/// Lets the player flick a banner away upwards. It follows the finger up, fades as it goes, and springs back when
/// the swipe falls short.
class SwipeUpToDismiss final : public Component, public IDragHandler {
public:
    /// Canvas units of upward travel that dismiss.
    static constexpr float DismissDistance = 90.f;

    Event<> onDismissed;
    bool CanSwipeUp = false;

    /// Stops its animations, and puts the banner back where it rests, fully opaque.
    void Reset();

    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

private:
    void OnWake() override;

    Handle<RectTransform> _rect;
    Handle<CanvasGroup> _group;
    float _restY = 0.f;
    float _travel = 0.f;
    bool _isDragging = false;
    Tween _spring;
};

} // namespace Corvel
