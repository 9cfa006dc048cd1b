#pragma once

#include "engine/canvas/CanvasElement.h"
#include "engine/canvas/input/PointerEvent.h"

namespace Corvel {

/// A floating stick: it appears wherever its rectangle is pressed, and trails a pointer that pulls past its rim. Keys
/// and a pad move it too. It needs a raycast target on its node, and reads zero while its canvas is disabled.
class Joystick final : public CanvasElement, public IPressHandler {
public:
    static constexpr float DefaultRadius = 130.f;

    /// The "Horizontal" and "Vertical" axes of whichever joystick is in use, together at most 1 long; y is up.
    static Vector2 Axes();
    static float Horizontal() { return Axes().x; }
    static float Vertical() { return Axes().y; }

    /// `base` is a child of the joystick's node, shown during a press; `knob` moves inside it.
    void SetLook(RectTransform& base, RectTransform& knob);
    void SetRadius(float radius) { _radius = radius; }

    Vector2 Value() const;

    void OnPointerDown(PointerEvent& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    Vector2 PointerPoint() const;
    void Grab();
    void Follow();
    bool CanTakeOverPress() const;

    Handle<RectTransform> _base;
    Handle<RectTransform> _knob;
    float _radius = DefaultRadius;
    Vector2 _center{0.f};
    bool _isHeld = false;
};

} // namespace Corvel
